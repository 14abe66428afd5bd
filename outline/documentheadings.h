#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QTextDocument;

// The headings that divide a rich text into chapters: the reader's chapter list and the
// converter's chapter marks both start their chapters at them.
class DocumentHeadings
{
public:
    struct Heading
    {
        QString text;
        int position = 0; // where its block starts in the document

        bool operator==(const Heading &other) const = default;
    };

    // The headings of the outermost level that has two or more of them, in order: a book's
    // title above its chapters is not a chapter, nor is every subsection one. Empty when
    // no level has two.
    static QList<Heading> chaptersOf(const QTextDocument &document);
    // Their texts, as ChapterSplitter takes them.
    static QStringList of(const QTextDocument &document);
};
