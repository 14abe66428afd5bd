/*
 * Rebuilds readable HTML from the positioned lines of pages. toHtml removes the page furniture,
 * attaches each page's footnotes, puts the page's lines in reading order and feeds them one by one
 * to HtmlWriter. HtmlWriter joins consecutive lines into paragraphs or headings by their gaps and
 * heights, and hands table cells to TableWriter. Footnotes gathered on lines are written as
 * paragraphs after the paragraph or table that collected them. setBodyHeights must run first,
 * because the heading test compares each line with its page's body height.
 */
#include "laidouttext.h"

#include "columnlayout.h"
#include "pagefurniture.h"

#include <utility>

namespace {

bool endsSentence(const QString &text)
{
    // A paragraph ending in one of these characters, closing quotes and brackets included, counts
    // as a finished sentence when a new column or page begins.
    static const QString enders = QStringLiteral(".!?:;\"”’»«)");
    return !text.isEmpty() && enders.contains(text.back());
}

void appendNotes(QString &html, const QStringList &notes)
{
    for (const QString &note : notes)
        html += QStringLiteral("<p>%1</p>\n").arg(TextLines::plainForms(note).toHtmlEscaped());
}

// A table's cells as HTML, row by row; the footnotes its cells cite follow it.
class TableWriter
{
public:
    // A row of -1 means no table is open. close() sets it back, and add() sets it from the first
    // cell.
    bool isOpen() const { return m_row >= 0; }

    // Row numbers only grow within a table, so a lower row than the current one starts another
    // table. Row 2 followed by row 0 closes the first table before opening the next.
    void add(const TextLine &line, QString &html)
    {
        // The first row of the next table.
        if (isOpen() && line.tableRow < m_row)
            close(html);
        if (!isOpen())
            html += QStringLiteral("<table>\n");
        if (line.tableRow != m_row) {
            closeRow(html);
            html += QStringLiteral("<tr>");
            m_row = line.tableRow;
        }
        if (line.tableColumn != m_column) {
            // After a new row, closeCell has set the column to -1, so a first cell in column 2
            // writes empty cells for columns 0 and 1. Going from column 0 to column 3 writes two.
            const int before = m_column;
            closeCell(html);
            // A row without a cell in a column still has the column.
            for (int skipped = before + 1; skipped < line.tableColumn; ++skipped)
                html += QStringLiteral("<td></td>");
            m_column = line.tableColumn;
        }
        // Lines of one cell are joined into one text, escaped only when the cell is written.
        TextLines::append(m_cell, TextLines::plainForms(line.text));
        m_notes += line.notes;
    }

    void close(QString &html)
    {
        if (!isOpen())
            return;
        closeRow(html);
        html += QStringLiteral("</table>\n");
        // The footnotes of all the table's cells follow the whole table, not each cell, and the
        // list is emptied for the next table.
        appendNotes(html, std::exchange(m_notes, QStringList()));
        m_row = -1;
    }

private:
    void closeCell(QString &html)
    {
        if (m_column >= 0)
            html += QStringLiteral("<td>%1</td>").arg(m_cell.toHtmlEscaped());
        m_cell.clear();
        m_column = -1;
    }

    void closeRow(QString &html)
    {
        // A table closed before any row was opened writes no "</tr>".
        if (m_row < 0)
            return;
        closeCell(html);
        html += QStringLiteral("</tr>\n");
    }

    int m_row = -1;
    int m_column = -1;
    QString m_cell;
    QStringList m_notes;
};

class HtmlWriter
{
public:
    // `startsFlow`: the line starts a page or a column.
    void add(const TextLine &line, bool startsFlow, double bodyHeight)
    {
        // Cell lines skip the paragraph logic entirely. The paragraph collected before them is
        // flushed in addCell.
        if (line.tableRow >= 0) {
            addCell(line);
            return;
        }
        // Read before close(), which makes isOpen() false. A line after a table always starts a
        // new paragraph.
        const bool afterTable = m_table.isOpen();
        m_table.close(m_html);
        const QString text = TextLines::plainForms(line.text);
        // A line taller than the body height times HeadingScale is heading type. A change between
        // heading and body type always starts a new block.
        const bool isHeading = line.box.height() > bodyHeight * TextLines::HeadingScale;
        bool breaks = m_first || afterTable || isHeading != m_heading;
        if (!breaks) {
            // A new column or page goes on with the sentence it interrupts; otherwise a gap
            // of more than half a line starts a paragraph.
            const double gap = line.box.top() - m_previous.bottom();
            breaks = startsFlow ? endsSentence(m_paragraph) && !text.at(0).isLower()
                                : gap > m_previous.height() * 0.5;
        }
        m_previous = line.box;
        m_first = false;
        if (breaks) {
            flush();
            // m_heading changes only at a break, after flush(), so the flushed text is written as
            // the kind it was collected under.
            m_heading = isHeading;
        }
        TextLines::append(m_paragraph, text);
        m_notes += line.notes;
    }

    QString finish()
    {
        flush();
        m_table.close(m_html);
        return m_html;
    }

private:
    void addCell(const TextLine &line)
    {
        if (!m_table.isOpen())
            flush();
        m_table.add(line, m_html);
        // The gap to the first line after a table is measured from the table's last cell.
        m_previous = line.box;
        m_first = false;
    }

    void flush()
    {
        // An empty paragraph writes nothing, but notes collected with it are still written.
        if (!m_paragraph.isEmpty())
            m_html += (m_heading ? QStringLiteral("<h2>%1</h2>\n") : QStringLiteral("<p>%1</p>\n")).arg(m_paragraph.toHtmlEscaped());
        appendNotes(m_html, std::exchange(m_notes, QStringList()));
        m_paragraph.clear();
    }

    QString m_html;
    TableWriter m_table;
    QString m_paragraph;
    QStringList m_notes;
    QRectF m_previous;
    bool m_first = true;
    bool m_heading = false;
};

} // namespace

namespace LaidOutText {

void setBodyHeights(QList<PageText> &pages, const QList<bool> &scanned)
{
    // Two passes: pages not read from a picture, then those that were. Each group gets one typical
    // height from all its lines. `scanned` needs an entry for each page.
    for (const bool pictures : {false, true}) {
        QList<const TextLine *> lines;
        for (qsizetype index = 0; index < pages.size(); ++index) {
            if (scanned.at(index) == pictures) {
                for (const TextLine &line : pages.at(index).lines)
                    lines.append(&line);
            }
        }
        const double height = TextLines::typicalHeight(lines);
        for (qsizetype index = 0; index < pages.size(); ++index) {
            if (scanned.at(index) == pictures)
                pages[index].bodyHeight = height;
        }
    }
}

QString toHtml(QList<PageText> pages, FootnoteReading footnotes)
{
    // The pages are taken by value because the furniture removal and Footnotes::attach change
    // them.
    PageFurniture::remove(pages);
    HtmlWriter writer;
    for (PageText &page : pages) {
        Footnotes::attach(page, footnotes);
        const QList<TextLine> lines = ColumnLayout::readingOrder(page);
        for (qsizetype index = 0; index < lines.size(); ++index) {
            // A line whose top is more than its own height above the previous line's top starts a
            // column. With a previous top of 700 and a 10-point line at 100, 100 < 690, so the
            // line starts a new flow.
            const QRectF &box = lines.at(index).box;
            // A line above the one before is the top of the next column.
            const bool startsFlow = index == 0 || box.top() < lines.at(index - 1).box.top() - box.height();
            writer.add(lines.at(index), startsFlow, page.bodyHeight);
        }
    }
    return writer.finish();
}

} // namespace LaidOutText
