#include "pagefurniture.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// Running heads and footers stand in this part of the page's height, at its top or foot.
constexpr double MarginShare = 0.12;
// A repeated line is furniture when it is on at least this share of the pages, or of the
// odd or the even pages, and on at least this many.
constexpr double RepeatedShare = 0.5;
constexpr int RepeatedPages = 2;
// Documents shorter than this have no running heads to tell.
constexpr int RunningPagesAtLeast = 3;

enum class Edge { Top, Foot };

// The page's lines along its top or its foot edge: the first or last row, within the margin.
QList<qsizetype> edgeRow(const PageText &page, Edge edge)
{
    QList<qsizetype> row;
    if (page.lines.isEmpty())
        return row;
    qsizetype outer = 0;
    for (qsizetype index = 1; index < page.lines.size(); ++index) {
        const QRectF &box = page.lines.at(index).box;
        const QRectF &best = page.lines.at(outer).box;
        if (edge == Edge::Top ? box.top() < best.top() : box.bottom() > best.bottom())
            outer = index;
    }
    const QRectF outerBox = page.lines.at(outer).box;
    const double margin = page.size.height() * MarginShare;
    if (edge == Edge::Top ? outerBox.center().y() > margin : outerBox.center().y() < page.size.height() - margin)
        return row;
    for (qsizetype index = 0; index < page.lines.size(); ++index) {
        const TextLine &line = page.lines.at(index);
        // Headings in a larger type are the page's own, never its furniture.
        if (line.box.height() > page.bodyHeight * TextLines::HeadingScale)
            continue;
        if (line.box.center().y() > outerBox.top() && line.box.center().y() < outerBox.bottom())
            row.append(index);
    }
    return row;
}

// What a running head keeps from page to page: its words, its numbers left out.
QString runningKey(const QString &text, Edge edge)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QString key = text.toCaseFolded().simplified();
    key.replace(digits, QStringLiteral("#"));
    return (edge == Edge::Top ? QStringLiteral("top:") : QStringLiteral("foot:")) + key;
}

struct Candidate
{
    qsizetype page;
    qsizetype line;
    QString key;
};

// The numbers of a text's lines, set in its margin: numbers alone, beside the text and
// apart from it, more than one on the page.
QList<qsizetype> lineNumbers(const PageText &page)
{
    static const QRegularExpression number(QStringLiteral("^\\d{1,4}$"));
    QList<qsizetype> numbers;
    double left = page.size.width();
    double right = 0;
    for (qsizetype index = 0; index < page.lines.size(); ++index) {
        const TextLine &line = page.lines.at(index);
        if (number.match(line.text).hasMatch()) {
            numbers.append(index);
        } else {
            left = qMin(left, line.box.left());
            right = qMax(right, line.box.right());
        }
    }
    numbers.removeIf([&](qsizetype index) {
        const QRectF &box = page.lines.at(index).box;
        return box.right() > left && box.left() < right;
    });
    return numbers.size() > 1 ? numbers : QList<qsizetype>();
}

} // namespace

namespace PageFurniture {

bool isPageNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(
        "^[-–—\\[(]?\\s*(?:(?:page|seite|p\\.)\\s*)?"
        "(?:\\d{1,5}|(?=[ivxlcdm])m{0,3}(?:cm|cd|d?c{0,3})(?:xc|xl|l?x{0,3})(?:ix|iv|v?i{0,3}))"
        "(?:\\s*(?:of|von|/)\\s*\\d{1,5})?\\s*[-–—\\])]?$"),
        QRegularExpression::CaseInsensitiveOption);
    return number.match(text.simplified()).hasMatch();
}

void remove(QList<PageText> &pages)
{
    QList<QSet<qsizetype>> furniture(pages.size());
    QList<Candidate> candidates;
    // On how many pages, of all and of each parity, a key stands.
    QHash<QString, QSet<qsizetype>> pagesOf;
    for (qsizetype index = 0; index < pages.size(); ++index) {
        const PageText &page = pages.at(index);
        for (Edge edge : {Edge::Top, Edge::Foot}) {
            for (qsizetype line : edgeRow(page, edge)) {
                const QString &text = page.lines.at(line).text;
                if (isPageNumber(text)) {
                    furniture[index].insert(line);
                    continue;
                }
                candidates.append({index, line, runningKey(text, edge)});
                pagesOf[candidates.last().key].insert(index);
            }
        }
        for (qsizetype line : lineNumbers(page))
            furniture[index].insert(line);
    }
    if (pages.size() >= RunningPagesAtLeast) {
        const qsizetype odd = pages.size() / 2;
        const qsizetype even = pages.size() - odd; // the first page, index 0, is even here
        for (const Candidate &candidate : candidates) {
            const QSet<qsizetype> &on = pagesOf.value(candidate.key);
            const qsizetype sameParity = std::count_if(on.begin(), on.end(), [&](qsizetype page) {
                return page % 2 == candidate.page % 2;
            });
            const qsizetype parityPages = candidate.page % 2 ? odd : even;
            const bool onMost = on.size() >= RepeatedPages && on.size() >= pages.size() * RepeatedShare;
            const bool onMostOfParity = sameParity >= RepeatedPages && sameParity >= parityPages * RepeatedShare;
            if (onMost || onMostOfParity)
                furniture[candidate.page].insert(candidate.line);
        }
    }
    for (qsizetype index = 0; index < pages.size(); ++index) {
        QList<TextLine> &lines = pages[index].lines;
        const QSet<qsizetype> &out = furniture.at(index);
        QList<TextLine> kept;
        for (qsizetype line = 0; line < lines.size(); ++line) {
            if (!out.contains(line))
                kept.append(std::move(lines[line]));
        }
        lines = std::move(kept);
    }
}

} // namespace PageFurniture
