#pragma once

#include "speechmarkup.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class SealedTextDocument;

// What an importer makes of a file: its text in one of the markups Qt's text documents
// read, its title, and the titles of its chapters when the format has them.
struct ImportedDocument
{
    enum class Markup { PlainText, Html, Markdown };

    QString title;
    Markup markup = Markup::PlainText;
    QString text;
    // The language of the text where it names none (a BCP 47 tag); empty: not known.
    QString language;
    // For formats with chapters, in order: a chapter's title (empty when the book gives
    // none); the HTML holds each chapter as chapterHtml() makes it.
    QStringList chapterTitles;
    // The cover picture of a book that names one, as its file holds it; empty: none.
    QByteArray cover;
    // A speech document's pauses and stretches said otherwise, in the plain text.
    SpeechMarkup speech;

    // Puts the text into `document` as rich text, in place of what it held, the languages
    // its markup names kept in the text's formats (TextLanguage). Only a sealed
    // document takes it: a document's text must not reach the files its markup names.
    void fill(SealedTextDocument &document) const;
    // Whether the markup nests deeper than MarkupNesting::Limit, too deep to fill a document with.
    bool nestsTooDeeply() const;

    // The chapter's HTML in a block of its own, whose first character carries
    // chapterAnchor() of the index (QTextCharFormat::anchorNames).
    static QString chapterHtml(qsizetype index, const QString &body);
    static QString chapterAnchor(qsizetype index);
};
