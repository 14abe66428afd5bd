#include "paintbox.h"

#include <QPainter>

PaintBox::PaintBox(QWidget *parent)
    : QWidget(parent)
{
}

void PaintBox::draw(const QPixmap &picture)
{
    if (m_canvas.deviceIndependentSize() != QSizeF(size()) || m_canvas.devicePixelRatio() != devicePixelRatioF())
        clear();
    QPainter painter(&m_canvas);
    painter.drawPixmap(0, 0, picture);
    painter.end();
    update();
}

// The canvas has the screen's pixels, so a sharp picture stays sharp on it.
void PaintBox::clear()
{
    m_canvas = QPixmap(size() * devicePixelRatioF());
    m_canvas.setDevicePixelRatio(devicePixelRatioF());
    m_canvas.fill(Qt::transparent);
    update();
}

const QPixmap &PaintBox::canvas() const
{
    return m_canvas;
}

// The first paint after the box is shown draws its picture afresh, as the owner has it
// then (not as it was when the box was shown).
void PaintBox::paintEvent(QPaintEvent *)
{
    if (m_exposed) {
        m_exposed = false;
        clear();
        emit OnPaint();
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_canvas);
}

void PaintBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_exposed = true;
}
