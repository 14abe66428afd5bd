/*
 * Sets the text area's font point size, clamped to Smallest..Largest. zoomIn and zoomOut move to
 * the next size in Steps above or below the current one, so 13 goes to 14 or 12. At either end of
 * Steps nothing changes.
 */
#include "textzoom.h"

#include <QTextEdit>
#include <algorithm>
#include <iterator>

namespace {

constexpr int Steps[] = {TextZoom::Smallest, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 32, 36, 48, TextZoom::Largest};

} // namespace

TextZoom::TextZoom(QTextEdit *textEdit)
    : m_textEdit(textEdit)
{
}

int TextZoom::pointSize() const
{
    return m_textEdit->font().pointSize();
}

void TextZoom::setPointSize(int points)
{
    QFont font = m_textEdit->font();
    font.setPointSize(std::clamp(points, Smallest, Largest));
    m_textEdit->setFont(font);
}

void TextZoom::zoomIn()
{
    const int *next = std::upper_bound(std::begin(Steps), std::end(Steps), pointSize());
    if (next != std::end(Steps))
        setPointSize(*next);
}

void TextZoom::zoomOut()
{
    const int *atOrAbove = std::lower_bound(std::begin(Steps), std::end(Steps), pointSize());
    if (atOrAbove != std::begin(Steps))
        setPointSize(*std::prev(atOrAbove));
}

void TextZoom::actualSize()
{
    setPointSize(ActualSize);
}
