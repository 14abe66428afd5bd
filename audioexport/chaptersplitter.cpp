/*
 * Splits a text into Chapter ranges. split tries the document's headings and falls back to gaps of
 * two or more blank lines when the headings yield fewer than two chapters. Both paths reduce to a
 * list of start offsets, which fromStarts turns into untitled marks for atMarks. atMarks adds a
 * chapter starting at 0, drops marks that do not move forward, ends each range at the next start,
 * skips ranges of only whitespace, and titles untitled ones from their first line.
 */
#include "chaptersplitter.h"

#include <QRegularExpression>

namespace {

constexpr int MaximumTitleLength = 60;

bool isBlank(const QString &text, int start, int end)
{
    for (int i = start; i < end; ++i) {
        if (!text.at(i).isSpace())
            return false;
    }
    return true;
}

} // namespace

Chapters ChapterSplitter::split(const QString &text, const QStringList &headings)
{
    Chapters chapters = atHeadings(text, headings);
    // One chapter is no division at all, so the split by headings is kept only when it gives two
    // or more.
    if (chapters.size() < 2)
        chapters = atSections(text);
    return chapters;
}

QString ChapterSplitter::titleOf(const QString &text)
{
    QString line = text.trimmed().section(QLatin1Char('\n'), 0, 0).simplified();
    if (line.size() <= MaximumTitleLength)
        return line;
    line.truncate(MaximumTitleLength);
    const qsizetype space = line.lastIndexOf(QLatin1Char(' '));
    // The cut moves back to a word break only when one lies past the middle. With the last space
    // at 45, the title is 45 characters plus "…"; with it at 20, all 60 characters are kept.
    if (space > MaximumTitleLength / 2)
        line.truncate(space);
    return line + QStringLiteral("…");
}

Chapters ChapterSplitter::atHeadings(const QString &text, const QStringList &headings)
{
    QList<int> starts;
    int from = 0;
    for (const QString &heading : headings) {
        const QString wanted = heading.simplified();
        if (wanted.isEmpty())
            continue;
        // The heading's own line: the first line from `from` that reads as the heading does.
        int lineStart = from;
        while (lineStart < text.size()) {
            int lineEnd = int(text.indexOf(QLatin1Char('\n'), lineStart));
            if (lineEnd < 0)
                lineEnd = int(text.size());
            if (text.mid(lineStart, lineEnd - lineStart).simplified() == wanted) {
                starts.append(lineStart);
                // The next heading is searched for after this one, so headings match in order. A
                // heading that is never found adds no start and leaves `from` where it was.
                from = lineEnd;
                break;
            }
            lineStart = lineEnd + 1;
        }
    }
    return fromStarts(text, starts);
}

Chapters ChapterSplitter::atSections(const QString &text)
{
    // A line end, then two more line breaks with only horizontal space between them, so "a\n\n\nb"
    // matches. The trailing \s* makes the section start at its first non-space character.
    static const QRegularExpression gap(QStringLiteral("\\n[ \\t\\r\\f]*\\n[ \\t\\r\\f]*\\n\\s*"));
    QList<int> starts;
    for (const QRegularExpressionMatch &match : gap.globalMatch(text))
        starts.append(int(match.capturedEnd()));
    return fromStarts(text, starts);
}

Chapters ChapterSplitter::fromStarts(const QString &text, const QList<int> &starts)
{
    Chapters marks;
    for (int start : starts)
        marks.append({QString(), start, start});
    return atMarks(text, marks);
}

Chapters ChapterSplitter::atMarks(const QString &text, const Chapters &marks)
{
    Chapters bounds{{QString(), 0, 0}};
    for (const Chapter &mark : marks) {
        // Only marks that lie strictly after the previous kept start and inside the text are kept.
        // A mark at 0 merges with the implicit first chapter, and marks out of order are dropped.
        if (mark.start > bounds.last().start && mark.start < text.size())
            bounds.append(mark);
    }
    Chapters chapters;
    for (qsizetype i = 0; i < bounds.size(); ++i) {
        const int start = bounds.at(i).start;
        const int end = i + 1 < bounds.size() ? bounds.at(i + 1).start : int(text.size());
        // A blank range, such as leading whitespace before the first heading, yields no chapter.
        if (isBlank(text, start, end))
            continue;
        const QString title = bounds.at(i).title.simplified();
        chapters.append({title.isEmpty() ? titleOf(text.mid(start, end - start)) : title, start, end});
    }
    return chapters;
}
