#include "columnlayout.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// A gap between columns is at least this share of the body type's height.
constexpr double GutterScale = 0.8;
// Each column is at least this share of the columns' width, and its lines fill most of
// it: narrower ones are a table's cells or a list's numbers, read across.
constexpr double ColumnShare = 0.2;
constexpr double FilledShare = 0.6;

using Span = QPair<double, double>;

// The parts of the width that `spans` cover, joined where they overlap, left to right.
QList<Span> merged(QList<Span> spans)
{
    std::sort(spans.begin(), spans.end());
    QList<Span> result;
    for (const Span &span : spans) {
        if (!result.isEmpty() && span.first <= result.last().second)
            result.last().second = qMax(result.last().second, span.second);
        else
            result.append(span);
    }
    return result;
}

// A row of the page: lines standing side by side.
struct Band
{
    QList<const TextLine *> lines;
    QList<Span> covered;
};

QList<Band> bands(const QList<const TextLine *> &lines)
{
    QList<Band> result;
    double bottom = 0;
    for (const TextLine *line : lines) {
        // Lines overlapping the band by more than a quarter of their height stand in it.
        if (result.isEmpty() || line->box.top() > bottom - line->box.height() / 4) {
            result.append(Band());
            bottom = line->box.bottom();
        }
        bottom = qMax(bottom, line->box.bottom());
        result.last().lines.append(line);
        result.last().covered = merged(result.last().covered + QList<Span>{{line->box.left(), line->box.right()}});
    }
    return result;
}

// The parts of the width that `covered` leaves between gaps as wide as a gutter.
QList<Span> splitAtGutters(const QList<Span> &covered, double bodyHeight)
{
    QList<Span> result;
    if (covered.isEmpty())
        return result;
    Span column = covered.first();
    for (qsizetype index = 1; index < covered.size(); ++index) {
        if (covered.at(index).first - column.second >= bodyHeight * GutterScale) {
            result.append(column);
            column = covered.at(index);
        } else {
            column.second = covered.at(index).second;
        }
    }
    result.append(column);
    return result;
}

// The columns that `covered` leaves between its gaps, or none when it has no gap wide enough.
QList<Span> columns(const QList<Span> &covered, double bodyHeight)
{
    const QList<Span> result = splitAtGutters(covered, bodyHeight);
    if (result.isEmpty())
        return result;
    const double width = covered.last().second - covered.first().first;
    const bool wide = std::all_of(result.begin(), result.end(), [&](const Span &span) {
        return span.second - span.first >= width * ColumnShare;
    });
    return result.size() > 1 && wide ? result : QList<Span>();
}

qsizetype columnOf(const TextLine *line, const QList<Span> &columns)
{
    const double middle = line->box.center().x();
    for (qsizetype index = 0; index < columns.size(); ++index) {
        if (middle <= columns.at(index).second)
            return index;
    }
    return columns.size() - 1;
}

// Whether the lines of each column fill most of it, as a text's do.
bool filled(const QList<const TextLine *> &lines, const QList<Span> &columns)
{
    QList<double> shares;
    for (const TextLine *line : lines) {
        const Span column = columns.at(columnOf(line, columns));
        shares.append(line->box.width() / (column.second - column.first));
    }
    std::sort(shares.begin(), shares.end());
    return shares.at(shares.size() / 2) >= FilledShare;
}

// Whether a row has lines in more than one of the columns.
bool standsSideBySide(const Band &row, const QList<Span> &columns)
{
    const qsizetype first = columnOf(row.lines.first(), columns);
    return std::any_of(row.lines.begin(), row.lines.end(), [&](const TextLine *line) { return columnOf(line, columns) != first; });
}

// Columns stand side by side on more than one row: lines alone on their rows, one under the
// other (a centred title and author over a heading at the margin), are read from the top.
bool sideBySide(const QList<Band> &rows, const QList<Span> &columns)
{
    return std::count_if(rows.begin(), rows.end(), [&](const Band &row) { return standsSideBySide(row, columns); }) > 1;
}

void appendColumns(QList<TextLine> &order, const QList<const TextLine *> &lines, const QList<Span> &spans)
{
    QList<QList<const TextLine *>> byColumn(spans.size());
    for (const TextLine *line : lines)
        byColumn[columnOf(line, spans)].append(line);
    for (const QList<const TextLine *> &column : byColumn) {
        for (const TextLine *line : column)
            order.append(*line);
    }
}

// A list's numbers or bullets standing before its items line up as a table's first column does.
bool isListMarker(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("^\\s*(?:[\\x{2022}\\x{2023}\\x{25e6}\\x{2013}\\x{2014}*\\-]|\\(?(?:\\d+|[a-z]|[ivx]+)[.)])\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    return marker.match(text).hasMatch();
}

// The rows from `first` on that stand in two or more cells each, their gaps lined up.
QList<Band> rowsOfCells(const QList<Band> &rows, qsizetype first, double bodyHeight)
{
    QList<Span> covered;
    qsizetype end = first;
    for (; end < rows.size() && rows.at(end).lines.size() > 1; ++end) {
        const QList<Span> joined = merged(covered + rows.at(end).covered);
        if (splitAtGutters(joined, bodyHeight).size() < 2)
            break;
        covered = joined;
    }
    return rows.mid(first, end - first);
}

// The columns of `rows` when they are a table: two or more rows of cells in two or more
// columns, the first column not a list's numbers or bullets. None otherwise.
QList<Span> tableColumns(const QList<Band> &rows, double bodyHeight)
{
    if (rows.size() < 2)
        return {};
    QList<Span> covered;
    QList<const TextLine *> lines;
    for (const Band &row : rows) {
        covered = merged(covered + row.covered);
        lines += row.lines;
    }
    const QList<Span> spans = splitAtGutters(covered, bodyHeight);
    const bool list = std::all_of(lines.begin(), lines.end(), [&](const TextLine *line) {
        return columnOf(line, spans) != 0 || isListMarker(line->text);
    });
    return list ? QList<Span>() : spans;
}

void appendTable(QList<TextLine> &order, const QList<Band> &rows, const QList<Span> &spans)
{
    for (qsizetype row = 0; row < rows.size(); ++row) {
        QList<QList<const TextLine *>> byColumn(spans.size());
        for (const TextLine *line : rows.at(row).lines)
            byColumn[columnOf(line, spans)].append(line);
        for (qsizetype column = 0; column < byColumn.size(); ++column) {
            for (const TextLine *line : std::as_const(byColumn.at(column))) {
                order.append(*line);
                order.last().tableRow = int(row);
                order.last().tableColumn = int(column);
            }
        }
    }
}

void appendAcross(QList<TextLine> &order, const Band &band)
{
    QList<const TextLine *> lines = band.lines;
    std::stable_sort(lines.begin(), lines.end(), [](const TextLine *a, const TextLine *b) {
        return a->box.left() < b->box.left();
    });
    for (const TextLine *line : lines)
        order.append(*line);
}

} // namespace

namespace ColumnLayout {

QList<TextLine> readingOrder(const PageText &page)
{
    QList<const TextLine *> lines;
    for (const TextLine &line : page.lines)
        lines.append(&line);
    std::stable_sort(lines.begin(), lines.end(), [](const TextLine *a, const TextLine *b) {
        return a->box.top() < b->box.top();
    });
    const QList<Band> rows = bands(lines);
    QList<TextLine> order;
    // Rows whose gaps line up stand in columns together, until a row crosses the gaps.
    for (qsizetype first = 0; first < rows.size();) {
        QList<Span> covered = rows.at(first).covered;
        QList<const TextLine *> grouped = rows.at(first).lines;
        qsizetype end = first + 1;
        for (; end < rows.size(); ++end) {
            const QList<Span> joined = merged(covered + rows.at(end).covered);
            if (columns(joined, page.bodyHeight).isEmpty())
                break;
            covered = joined;
            grouped += rows.at(end).lines;
        }
        const QList<Span> spans = columns(covered, page.bodyHeight);
        if (end - first > 1 && !spans.isEmpty() && filled(grouped, spans) && sideBySide(rows.mid(first, end - first), spans)) {
            appendColumns(order, grouped, spans);
            first = end;
            continue;
        }
        // Short cells side by side: a table's rows, read across.
        const QList<Band> cells = rowsOfCells(rows, first, page.bodyHeight);
        const QList<Span> table = tableColumns(cells, page.bodyHeight);
        if (!table.isEmpty()) {
            appendTable(order, cells, table);
            first += cells.size();
        } else {
            appendAcross(order, rows.at(first));
            ++first;
        }
    }
    return order;
}

} // namespace ColumnLayout
