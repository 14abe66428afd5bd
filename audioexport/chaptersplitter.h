#pragma once

#include "chapter.h"

#include <QStringList>

// Divides a text into chapters: at the document's headings when it has them, else at
// sections, parts of the text apart from each other by two or more blank lines.
class ChapterSplitter
{
public:
    // `headings` are the document's chapter titles, in order; each starts a chapter where
    // it stands on a line of its own. Text before the first heading is a chapter of its own.
    static Chapters split(const QString &text, const QStringList &headings);
    // The chapters that begin at the starts of `marks` (their ends are not read), titled
    // by them, or by their first words where a mark has no title. Text before the first
    // is a chapter of its own; parts with nothing to speak are left out.
    static Chapters atMarks(const QString &text, const Chapters &marks);
    // A title from the first line of `text`: a few words, shortened with "…" when long.
    static QString titleOf(const QString &text);

private:
    static Chapters atHeadings(const QString &text, const QStringList &headings);
    static Chapters atSections(const QString &text);
    static Chapters fromStarts(const QString &text, const QList<int> &starts);
};
