#pragma once

#include <QString>
#include <QStringList>

class QTextDocumentFragment;

// What an importer makes of a file: its text in one of the markups Qt's text documents
// read, its title, and the titles of its chapters when the format has them.
struct ImportedDocument
{
    enum class Markup { PlainText, Html, Markdown };

    QString title;
    Markup markup = Markup::PlainText;
    QString text;
    QStringList chapterTitles;

    // The text as rich text, ready to be put into a text area.
    QTextDocumentFragment toFragment() const;
};
