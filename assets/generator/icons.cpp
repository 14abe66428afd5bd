/*
 * Paints the program icons and the round toolbar buttons into fresh transparent images. program()
 * scales its painter so each paint function draws on a fixed 128 by 128 design over a shared tile.
 * toolbarButton() uses a device pixel ratio instead, so the same 32 by 32 coordinates fill 32 *
 * scale pixels. Each button is a disc coloured by buttonColor with a white sign from paintSign,
 * and both are chosen by switches over Command. triangle and gear build the paths the signs need.
 */
#include "icons.h"

#include "brand.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace Icons {

namespace {

QImage transparentImage(int size)
{
    // A new QImage's pixels are uninitialised, so the transparent fill is what leaves unpainted
    // areas see-through.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The rounded tile every program icon stands on, with a soft shadow under it.
void paintTile(QPainter &painter, const QColor &top, const QColor &bottom)
{
    const QRectF tile(10, 8, 108, 108);
    painter.setPen(Qt::NoPen);
    // Four layers of alpha 14 are stacked from the largest (i = 4) to the smallest, so the shade
    // builds up darker near the tile. At i = 4 the layer is shifted 3.6 down, 2 wider on each side
    // and 2.4 longer at the bottom.
    for (int i = 4; i >= 1; --i) {
        painter.setBrush(QColor(0, 0, 0, 14));
        painter.drawRoundedRect(tile.translated(0, i * 0.9).adjusted(-i * 0.5, -i * 0.2, i * 0.5, i * 0.6), 26, 26);
    }
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.setBrush(fill);
    painter.drawRoundedRect(tile, 24, 24);

    // A soft light along the top edge gives the tile some depth.
    QLinearGradient gloss(tile.topLeft(), QPointF(tile.left(), tile.top() + 54));
    gloss.setColorAt(0, QColor(255, 255, 255, 70));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(gloss);
    // The gloss covers the top 52 units, inset 2 on each side, and its gradient has faded to
    // nothing by y = 62 (8 + 54).
    painter.drawRoundedRect(tile.adjusted(2, 2, -2, -54), 22, 22);
}

void paintReader(QPainter &painter)
{
    paintTile(painter, Brand::Teal, Brand::Navy);
    // The 72-unit mark is centred on the tile: both have centre (64, 62). `true` selects the
    // mark's colours for a dark background.
    Brand::drawMark(painter, QRectF(28, 26, 72, 72), true);
}

void paintRecorder(QPainter &painter)
{
    paintTile(painter, Brand::Amber, Brand::Coral);
    // A pair of beamed notes over the format's name.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(48, 70), 10, 8);
    painter.drawEllipse(QPointF(84, 62), 10, 8);
    painter.drawRect(QRectF(54, 28, 5, 42));
    painter.drawRect(QRectF(90, 20, 5, 42));
    QPainterPath beam;
    beam.moveTo(54, 28);
    beam.lineTo(95, 20);
    beam.lineTo(95, 30);
    beam.lineTo(54, 38);
    beam.closeSubpath();
    painter.drawPath(beam);

    painter.setFont(Brand::font(24, QFont::Black));
    painter.setPen(Qt::white);
    // The label is centred horizontally across the tile's width, in the band from y 80 to 110.
    painter.drawText(QRectF(10, 80, 108, 30), Qt::AlignCenter, QStringLiteral("MP3"));
}

void paintGuide(QPainter &painter)
{
    paintTile(painter, Brand::Aqua.darker(105), Brand::DeepTeal);
    // A page of instructions with a folded corner.
    QPainterPath page;
    page.moveTo(36, 22);
    page.lineTo(78, 22);
    page.lineTo(94, 38);
    page.lineTo(94, 102);
    page.lineTo(36, 102);
    page.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    // The same page, offset by 2, 2 in translucent black and drawn first, serves as its shadow.
    painter.drawPath(page.translated(2, 2));
    painter.setBrush(Qt::white);
    painter.drawPath(page);
    QPainterPath fold;
    fold.moveTo(78, 22);
    fold.lineTo(78, 38);
    fold.lineTo(94, 38);
    fold.closeSubpath();
    painter.setBrush(Brand::Mist.darker(112));
    painter.drawPath(fold);

    painter.setBrush(Brand::Aqua);
    for (int i = 0; i < 3; ++i)
        painter.drawRoundedRect(QRectF(44, 34 + i * 9, i == 0 ? 28 : 40, 4), 2, 2);

    // An arrow coming down into a tray: something to install.
    painter.setPen(QPen(Brand::Amber, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(65, 62), QPointF(65, 84));
    painter.drawPolyline(QPolygonF({QPointF(55, 75), QPointF(65, 86), QPointF(75, 75)}));
    painter.setPen(QPen(Brand::Teal, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(48, 84), QPointF(48, 94), QPointF(82, 94), QPointF(82, 84)}));
}

// Several commands share a colour. The switch covers every enumerator, so the final return is
// reached only for a value outside them.
QColor buttonColor(Command which)
{
    switch (which) {
    case Command::Speak:
        return Brand::Leaf;
    case Command::Pause:
        return Brand::Amber;
    case Command::Stop:
    case Command::Exit:
        return Brand::Coral;
    case Command::SkipForward:
    case Command::Rewind:
    case Command::Back:
        return Brand::Teal;
    case Command::SaveToMp3:
    case Command::Help:
        return Brand::DeepTeal;
    case Command::Options:
        return Brand::Slate;
    }
    return Brand::Teal;
}

QPainterPath triangle(qreal left, qreal top, qreal width, qreal height, bool pointsRight)
{
    QPainterPath path;
    // pointsRight picks which vertical edge is the base, and the tip sits at half the height.
    // triangle(12.5, 9.5, 10.5, 13, true) has its base at x 12.5 from y 9.5 to 22.5 and its tip at
    // (23, 16).
    const qreal tipX = pointsRight ? left + width : left;
    const qreal baseX = pointsRight ? left : left + width;
    path.moveTo(baseX, top);
    path.lineTo(tipX, top + height / 2);
    path.lineTo(baseX, top + height);
    path.closeSubpath();
    return path;
}

QPainterPath gear(const QPointF &centre, qreal outer, qreal inner, int teeth)
{
    QPainterPath path;
    // Each tooth has four vertices, two on the outer radius and two on the inner, which gives
    // flat-topped teeth. The -0.5 step centres tooth 0 on angle 0: with 8 teeth a step is 11.25°,
    // so that tooth's top spans -5.625° to 5.625°.
    const int steps = teeth * 4;
    for (int i = 0; i < steps; ++i) {
        const qreal angle = 2 * M_PI * (i - 0.5) / steps;
        const qreal radius = (i % 4 < 2) ? outer : inner;
        const QPointF point = centre + QPointF(qCos(angle), qSin(angle)) * radius;
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(centre, inner * 0.45, inner * 0.45);
    // The subtracted circle has radius 0.45 of the inner radius, 2.79 for the options gear.
    return path.subtracted(hole);
}

// The white sign on a button, drawn around the centre 16, 16.
void paintSign(QPainter &painter, Command which)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // This stroked pen is shared by the signs that are outlined rather than filled: save and exit.
    const QPen line(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (which) {
    case Command::Speak:
        painter.drawPath(triangle(12.5, 9.5, 10.5, 13, true));
        return;
    case Command::Pause:
        painter.drawRoundedRect(QRectF(10.5, 10, 4, 12), 1, 1);
        painter.drawRoundedRect(QRectF(17.5, 10, 4, 12), 1, 1);
        return;
    case Command::Stop:
        painter.drawRoundedRect(QRectF(10.5, 10.5, 11, 11), 1.5, 1.5);
        return;
    case Command::SkipForward:
        painter.drawPath(triangle(8.5, 10.5, 7, 11, true));
        painter.drawPath(triangle(15, 10.5, 7, 11, true));
        painter.drawRect(QRectF(22, 10.5, 2.2, 11));
        return;
    case Command::Rewind:
        painter.drawRect(QRectF(7.8, 10.5, 2.2, 11));
        painter.drawPath(triangle(10, 10.5, 7, 11, false));
        painter.drawPath(triangle(16.5, 10.5, 7, 11, false));
        return;
    case Command::Back:
        painter.drawRect(QRectF(9.5, 10.5, 2.2, 11));
        painter.drawPath(triangle(11.7, 10.5, 10, 11, false));
        return;
    case Command::SaveToMp3:
        painter.setBrush(Qt::NoBrush);
        painter.setPen(line);
        painter.drawLine(QPointF(16, 8.5), QPointF(16, 18));
        painter.drawPolyline(QPolygonF({QPointF(11.5, 14), QPointF(16, 18.5), QPointF(20.5, 14)}));
        painter.drawPolyline(QPolygonF({QPointF(9.5, 19), QPointF(9.5, 23), QPointF(22.5, 23), QPointF(22.5, 19)}));
        return;
    case Command::Help:
        painter.setPen(Qt::white);
        painter.setFont(Brand::font(19, QFont::Bold));
        // The text is centred in the whole 32 by 32 box, nudged 0.5 down.
        painter.drawText(QRectF(0, 0.5, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
        return;
    case Command::Exit:
        painter.setBrush(Qt::NoBrush);
        painter.setPen(line);
        // The arc starts at 125° and spans 290°, ending at 55°. That leaves a 70° gap centred on
        // the top, where the vertical line is drawn.
        painter.drawArc(QRectF(9.5, 10, 13, 13), 125 * 16, 290 * 16);
        painter.drawLine(QPointF(16, 8), QPointF(16, 15.5));
        return;
    case Command::Options:
        painter.drawPath(gear(QPointF(16, 16), 8.5, 6.2, 8));
        return;
    }
}

} // namespace

QImage program(Program which, int size)
{
    QImage image = transparentImage(size);
    QPainter painter(&image);
    // The scale maps 128 design units to `size` pixels: factor 0.125 for 16, 2 for 256.
    painter.scale(size / 128.0, size / 128.0);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    switch (which) {
    case Program::Reader:
        paintReader(painter);
        break;
    case Program::Recorder:
        paintRecorder(painter);
        break;
    case Program::Guide:
        paintGuide(painter);
        break;
    }
    return image;
}

QImage toolbarButton(Command which, int scale)
{
    // A scale of 2 gives 64 pixels each way. The device pixel ratio keeps the painter's
    // coordinates at 0 to 32, so the drawing code is the same at every scale.
    QImage image = transparentImage(32 * scale);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The centre is 0.5 above 16 so the shadow disc, offset 1.2, still fits: its bottom is at 15.5
    // + 1.2 + 14.6 = 31.3.
    const QPointF centre(16, 15.5);
    const QColor color = buttonColor(which);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 45));
    painter.drawEllipse(centre + QPointF(0, 1.2), 14.6, 14.6);
    // The gradient runs from y 1 to 30, roughly the disc's own span of 1.5 to 29.5.
    QLinearGradient fill(0, 1, 0, 30);
    fill.setColorAt(0, color.lighter(135));
    fill.setColorAt(1, color.darker(115));
    painter.setBrush(fill);
    painter.setPen(QPen(color.darker(135), 1));
    painter.drawEllipse(centre, 14, 14);

    QLinearGradient gloss(0, 2, 0, 16);
    gloss.setColorAt(0, QColor(255, 255, 255, 90));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gloss);
    painter.drawEllipse(QRectF(5, 2.5, 22, 13));

    // Signs are designed around 16, 16, so shifting up by 0.5 centres them on the disc at 15.5.
    painter.translate(0, -0.5);
    paintSign(painter, which);
    return image;
}

} // namespace Icons
