/*
 * A widget that paints its whole area as one rectangle with a black outline, filled with the
 * stored colour, which Win32Color converts at each paint.
 */
#include "colorswatch.h"

#include "win32color.h"

#include <QPainter>

ColorSwatch::ColorSwatch(QWidget *parent)
    : QWidget(parent)
    , m_brushColor(Win32Color::InfoBackground)
{
}

int ColorSwatch::brushColor() const
{
    return m_brushColor;
}

void ColorSwatch::setBrushColor(int color)
{
    m_brushColor = color;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(Win32Color::toQColor(m_brushColor));
    // Shrunk by one pixel so the outline's right and bottom edges fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
