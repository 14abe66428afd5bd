#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// A line of a page's text and where it stands, in points from the page's top left corner.
struct TextLine
{
    // A small raised mark in the text, such as a footnote's number.
    struct Raised
    {
        qsizetype at = 0;
        qsizetype length = 0;
    };

    QString text;
    QRectF box;
    QList<Raised> raised;
    // The footnotes this line cites, read after its paragraph.
    QStringList notes;
    // The cell of a table the line stands in, counted from 0 in the table's rows and
    // columns; -1 for a line of the text.
    int tableRow = -1;
    int tableColumn = -1;
};

// One page's lines, and the height of its body type (the type most of its text is in).
struct PageText
{
    QSizeF size;
    QList<TextLine> lines;
    double bodyHeight = 0;
};

namespace TextLines {

// A line in a type this much larger than the body's is a heading.
constexpr double HeadingScale = 1.25;

// The height of the type most of the text is in: the median line height, each line counted
// once per character; 0 without lines.
double typicalHeight(const QList<const TextLine *> &lines);

// Appends `line` to `paragraph`: with a space, or joining a word the text hyphenated at
// the line's end.
void append(QString &paragraph, const QString &line);

// Ligatures and other presentation forms (ﬁ, ﬂ, Arabic forms) made plain letters; the
// rest of the text is left as it is.
QString plainForms(const QString &text);

} // namespace TextLines
