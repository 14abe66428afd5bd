#include "footnotes.h"

#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace {

// Footnotes are set in a type smaller than this share of the body's.
constexpr double NoteScale = 0.9;

struct Note
{
    QString mark;
    QString text;
};

// The mark a footnote starts with, raised or not ("1", "*", "†"), or the line's only text (a
// mark in a type of its own is a line of its own); empty when it starts with none.
QString leadingMark(const TextLine &line)
{
    if (!line.raised.isEmpty() && line.raised.first().at == 0)
        return line.text.left(line.raised.first().length);
    static const QRegularExpression mark(QStringLiteral("^(\\d{1,3}|[*†‡§]{1,3})([\\s.)]|$)"));
    const QRegularExpressionMatch match = mark.match(line.text);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The footnotes at the page's foot, taken out of its lines.
QList<Note> takeNotes(PageText &page)
{
    QList<qsizetype> order(page.lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return page.lines.at(a).box.top() < page.lines.at(b).box.top();
    });
    // The small lines below the last line in the body's type.
    qsizetype first = order.size();
    while (first > 0 && page.lines.at(order.at(first - 1)).box.height() < page.bodyHeight * NoteScale)
        --first;
    while (first < order.size() && leadingMark(page.lines.at(order.at(first))).isEmpty())
        ++first;
    if (first == 0 || first == order.size())
        return {};
    QList<Note> notes;
    for (qsizetype at = first; at < order.size(); ++at) {
        const TextLine &line = page.lines.at(order.at(at));
        const QString mark = leadingMark(line);
        if (!mark.isEmpty())
            notes.append({mark, line.text.mid(mark.size()).trimmed()});
        else
            TextLines::append(notes.last().text, line.text);
    }
    QList<qsizetype> noteLines = order.mid(first);
    std::sort(noteLines.begin(), noteLines.end(), std::greater<>());
    for (qsizetype index : noteLines)
        page.lines.removeAt(index);
    return notes;
}

// Takes the raised `mark` out of the first line that holds it; that line, or null.
TextLine *takeCitation(QList<TextLine> &lines, const QString &mark)
{
    for (TextLine &line : lines) {
        for (qsizetype index = 0; index < line.raised.size(); ++index) {
            const TextLine::Raised raised = line.raised.at(index);
            if (line.text.mid(raised.at, raised.length) != mark)
                continue;
            line.text.remove(raised.at, raised.length);
            line.raised.removeAt(index);
            for (TextLine::Raised &after : line.raised) {
                if (after.at > raised.at)
                    after.at -= raised.length;
            }
            return &line;
        }
    }
    return nullptr;
}

} // namespace

namespace Footnotes {

void attach(PageText &page, FootnoteReading reading)
{
    const QList<Note> notes = takeNotes(page);
    for (const Note &note : notes) {
        TextLine *citing = takeCitation(page.lines, note.mark);
        if (!citing) {
            const auto last = std::max_element(page.lines.begin(), page.lines.end(), [](const TextLine &a, const TextLine &b) {
                return a.box.bottom() < b.box.bottom();
            });
            citing = &*last;
        }
        if (reading == FootnoteReading::AfterParagraph && !note.text.isEmpty())
            citing->notes.append(note.text);
    }
}

} // namespace Footnotes
