#pragma once

#include <QStringList>

class QTextDocument;

// The headings that divide a rich text into chapters, as ChapterSplitter takes them.
class DocumentHeadings
{
public:
    // The texts of the headings of the outermost level that has two or more of them, in
    // order: a book's title above its chapters is not a chapter, nor is every subsection
    // one. Empty when no level has two.
    static QStringList of(const QTextDocument &document);
};
