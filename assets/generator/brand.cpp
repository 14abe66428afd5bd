/*
 * Paints the shared brand pieces onto a caller's QPainter: a font with fixed family, rounded pixel
 * size, weight and no hinting; the mark, which is a gradient bubble with an amber drop and three
 * arcs; and a two-part wordmark. drawMark and drawWordmark save and then restore the painter, so
 * the caller's pen, brush, font and hints are unchanged afterwards. bubblePath only builds the
 * bubble outline for drawMark.
 */
#include "brand.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace Brand {

QFont font(qreal pixelSize, QFont::Weight weight)
{
    QFont result(QStringLiteral("DejaVu Sans"));
    // setPixelSize takes an int, so fractional sizes are rounded: 10.5 becomes 11, and 24 * 0.82 =
    // 19.68 becomes 20.
    result.setPixelSize(qRound(pixelSize));
    result.setWeight(weight);
    // With hinting off, glyph shapes are not snapped to the pixel grid, so text keeps its
    // proportions when painted through a scaled painter.
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

static QPainterPath bubblePath(const QRectF &r)
{
    // A rounded bubble with its tail at the lower left.
    const qreal s = r.width();
    QPainterPath path;
    path.addRoundedRect(QRectF(r.left(), r.top(), s, s * 0.78), s * 0.26, s * 0.26);
    QPainterPath tail;
    tail.moveTo(r.left() + s * 0.18, r.top() + s * 0.62);
    tail.lineTo(r.left() + s * 0.10, r.top() + s * 0.98);
    tail.lineTo(r.left() + s * 0.46, r.top() + s * 0.70);
    tail.closeSubpath();
    // Uniting tail and body gives one outline, so the gradient fills them as a single shape with
    // no seam where they overlap.
    return path.united(tail);
}

void drawMark(QPainter &painter, const QRectF &rect, bool onDark)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = rect.width();

    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, onDark ? QColor(Qt::white) : Teal.lighter(115));
    fill.setColorAt(1, onDark ? Mist : DeepTeal);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(bubblePath(rect));

    // Ripples spreading from a drop: the brook in the maker's name, and sound.
    const QPointF drop(rect.left() + s * 0.30, rect.top() + s * 0.39);
    painter.setBrush(Amber);
    painter.drawEllipse(drop, s * 0.075, s * 0.075);
    painter.setBrush(Qt::NoBrush);
    const QColor wave = onDark ? Teal : QColor(Qt::white);
    // The radii are s * (0.10 + 0.14 i), so 0.24 s, 0.38 s and 0.52 s; for s = 25 that is 6, 9.5
    // and 13. Angles are in sixteenths of a degree, so each arc runs from -50° to +50°, opening to
    // the right of the drop. The innermost arc takes the drop's amber.
    for (int i = 1; i <= 3; ++i) {
        QPen pen(i == 1 ? Amber : wave, s * 0.065, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        const qreal radius = s * (0.10 + 0.14 * i);
        painter.drawArc(QRectF(drop.x() - radius, drop.y() - radius, 2 * radius, 2 * radius),
                        -50 * 16, 100 * 16);
    }
    painter.restore();
}

qreal drawWordmark(QPainter &painter, qreal left, qreal baseline, qreal size,
                   const QString &product, const QColor &nameColor, const QColor &productColor)
{
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont nameFont = font(size, QFont::Bold);
    const QString name = QStringLiteral("Quellbrook");
    painter.setFont(nameFont);
    painter.setPen(nameColor);
    painter.drawText(QPointF(left, baseline), name);
    // The product text starts after the name plus a gap of 0.35 size, so the gap is 7 at size 20.
    qreal x = left + QFontMetricsF(nameFont).horizontalAdvance(name) + size * 0.35;

    const QFont productFont = font(size * 0.82, QFont::Light);
    painter.setFont(productFont);
    painter.setPen(productColor);
    painter.drawText(QPointF(x, baseline), product);
    x += QFontMetricsF(productFont).horizontalAdvance(product);
    painter.restore();
    // The right edge is in the same coordinates as `left`; restoring the painter does not change
    // it.
    return x;
}

} // namespace Brand
