#include "laidouttext.h"

#include "columnlayout.h"
#include "pagefurniture.h"

namespace {

bool endsSentence(const QString &text)
{
    static const QString enders = QStringLiteral(".!?:;\"”’»«)");
    return !text.isEmpty() && enders.contains(text.back());
}

class HtmlWriter
{
public:
    // `startsFlow`: the line starts a page or a column.
    void add(const TextLine &line, bool startsFlow, double bodyHeight)
    {
        const QString text = TextLines::plainForms(line.text);
        const bool isHeading = line.box.height() > bodyHeight * TextLines::HeadingScale;
        bool breaks = m_first || isHeading != m_heading;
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
            m_heading = isHeading;
        }
        TextLines::append(m_paragraph, text);
        m_notes += line.notes;
    }

    QString finish()
    {
        flush();
        return m_html;
    }

private:
    void flush()
    {
        if (!m_paragraph.isEmpty())
            m_html += (m_heading ? QStringLiteral("<h2>%1</h2>\n") : QStringLiteral("<p>%1</p>\n")).arg(m_paragraph.toHtmlEscaped());
        for (const QString &note : std::as_const(m_notes))
            m_html += QStringLiteral("<p>%1</p>\n").arg(TextLines::plainForms(note).toHtmlEscaped());
        m_paragraph.clear();
        m_notes.clear();
    }

    QString m_html;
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
    PageFurniture::remove(pages);
    HtmlWriter writer;
    for (PageText &page : pages) {
        Footnotes::attach(page, footnotes);
        const QList<TextLine> lines = ColumnLayout::readingOrder(page);
        for (qsizetype index = 0; index < lines.size(); ++index) {
            const QRectF &box = lines.at(index).box;
            // A line above the one before is the top of the next column.
            const bool startsFlow = index == 0 || box.top() < lines.at(index - 1).box.top() - box.height();
            writer.add(lines.at(index), startsFlow, page.bodyHeight);
        }
    }
    return writer.finish();
}

} // namespace LaidOutText
