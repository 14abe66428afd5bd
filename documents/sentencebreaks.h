#pragma once

#include <QList>
#include <QString>

class QTextBlock;
class QTextDocument;

// Where a document's structure ends a sentence whatever its punctuation: the line break
// after or before a heading, a list item, a table cell, a paragraph or a page break. Lines
// of plain text are no paragraphs: a single line break between them is a space, as the
// voice reads it, and a blank line ends a paragraph. Positions are the document's, which
// are its plain text's.
class SentenceBreaks
{
public:
    // The line breaks in [start, end) that end a sentence, ascending.
    static QList<int> in(const QTextDocument &document, int start, int end);
    static QList<int> of(const QTextDocument &document);

    // Of `breaks` in `text`, those a voice would not hear: a line break alone, which the
    // engines read as a space. A blank line in their place ends the sentence for every
    // engine, with the pause of a full stop.
    static QList<int> unheard(const QString &text, const QList<int> &breaks);
    // `text` with a line break added at each of `unheard` (ascending).
    static QString heard(const QString &text, const QList<int> &unheard);
    // Where `position` of the text is in heard() of it.
    static int heardPosition(int position, const QList<int> &unheard);

private:
    static bool isStructure(const QTextBlock &block);
};
