/*
 * Helps turn a page's lines into paragraphs. typicalHeight() finds the body type's height,
 * append() joins lines into a paragraph's text, and plainForms() undoes typeset ligatures.
 */
#include "textline.h"

#include <algorithm>

namespace {

const QChar SoftHyphen(0x00AD);

// Alphabetic and Arabic presentation forms, where a typesetter's ligatures live.
bool isPresentationForm(QChar c)
{
    const char16_t code = c.unicode();
    return (code >= 0xFB00 && code <= 0xFDFF) || (code >= 0xFE70 && code <= 0xFEFE);
}

} // namespace

namespace TextLines {

double typicalHeight(const QList<const TextLine *> &lines)
{
    QList<QPair<double, qsizetype>> heights;
    qsizetype characters = 0;
    for (const TextLine *line : lines) {
        heights.append({line->box.height(), line->text.size()});
        characters += line->text.size();
    }
    // Sorted by height, the heights are walked until half the characters are counted: 80
    // characters at 10, 10 at 8 and 10 at 14 give 10.
    std::sort(heights.begin(), heights.end());
    qsizetype counted = 0;
    for (const auto &[height, size] : heights) {
        counted += size;
        if (counted * 2 >= characters)
            return height;
    }
    return heights.isEmpty() ? 0 : heights.last().first;
}

void append(QString &paragraph, const QString &line)
{
    if (paragraph.isEmpty()) {
        paragraph = line;
        return;
    }
    if (line.isEmpty())
        return;
    const bool nextStartsLower = line.at(0).isLower();
    // A soft hyphen always joins. A hard one joins only after a letter and before a lower-case
    // letter, so "exam-" with "ple" gives "example", while "Anglo-" with "Saxon" keeps its hyphen
    // and gains a space.
    if (paragraph.endsWith(SoftHyphen)) {
        paragraph.chop(1);
    } else if (paragraph.endsWith(QLatin1Char('-')) && paragraph.size() > 1
               && paragraph.at(paragraph.size() - 2).isLetter() && nextStartsLower) {
        paragraph.chop(1);
    } else {
        paragraph += QLatin1Char(' ');
    }
    paragraph += line;
}

QString plainForms(const QString &text)
{
    if (std::none_of(text.begin(), text.end(), isPresentationForm))
        return text;
    QString plain;
    plain.reserve(text.size());
    for (QChar c : text)
        plain += isPresentationForm(c) ? QString(c).normalized(QString::NormalizationForm_KC) : QString(c);
    return plain;
}

} // namespace TextLines
