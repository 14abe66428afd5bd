#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;

// What an importer makes of a file: its text in one of the markups Qt's text documents
// read, its title, and the titles of its chapters when the format has them.
struct ImportedDocument
{
    enum class Markup { PlainText, Html, Markdown };

    QString title;
    Markup markup = Markup::PlainText;
    QString text;
    QStringList chapterTitles;

    // Puts the text into `document` as rich text, in place of what it held.
    void fill(QTextDocument &document) const;
};
