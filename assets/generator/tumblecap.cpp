/*
 * Draws a cartoon head in a cap on a 128-unit square design and turns each drawing into an opaque
 * RGB bitmap where empty space is KeyColor. render() paints head, mouth, eyes and cap, in that
 * order, into a transparent image. It then flattens the result: touched pixels are blended over
 * Backdrop, untouched ones become KeyColor. face() renders a chosen mouth with open eyes.
 * eyesOverlay() renders the resting mouth with other eyes and keys out each pixel equal to the
 * open-eyed rendering. Colours, eye and mouth geometry and mouth-shape helpers sit in the
 * anonymous namespace.
 */
#include "tumblecap.h"

#include "brand.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

const QColor Tumblecap::KeyColor{0xff, 0x00, 0xff};
const QColor Tumblecap::Backdrop{Qt::white};

namespace {

constexpr int Size = 128;
// The face's axis is at x 48.5, left of the square's centre 64: the head spans 14.5 to 82.5 and
// the cap brim 9.5 to 87.5.
constexpr qreal CentreX = 48.5;

const QColor Skin{0xf7, 0xcb, 0xa4};
const QColor SkinShade{0xe8, 0xa8, 0x80};
const QColor SkinLine{0xa8, 0x6a, 0x48};
const QColor Lip{0xc9, 0x5f, 0x5a};
const QColor MouthInside{0x5a, 0x18, 0x26};
const QColor Tongue{0xeb, 0x86, 0x8c};
const QColor Teeth{0xfc, 0xfc, 0xf7};

const QPointF LeftEye{CentreX - 12, 64.5};
const QPointF RightEye{CentreX + 12, 64.5};
constexpr qreal EyeRadiusX = 7.2;
constexpr qreal EyeRadiusY = 8.2;

constexpr qreal MouthY = 85.5;

QPen outline(const QColor &color, qreal width = 1.6)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The open part of a mouth between its two corners: `up` and `down` are how far
// the top and bottom edges bow away from the line between the corners, `boxiness`
// (0 to 1) how square the shape is.
QPainterPath mouthOpening(qreal width, qreal up, qreal down, qreal boxiness)
{
    const QPointF left(CentreX - width / 2, MouthY);
    const QPointF right(CentreX + width / 2, MouthY);
    // Boxiness moves the control points toward the corners: 0 gives an inset of 0.25 width, 1
    // gives 0.03 width. For width 22 and boxiness 0.3 the inset is 0.184 * 22 = 4.048.
    const qreal inset = width * (0.25 - 0.22 * boxiness);
    QPainterPath path(left);
    // A cubic whose two control points sit at the same offset d reaches 0.75 d at its middle.
    // Dividing by 0.75 therefore makes each edge bow exactly `up` or `down` away from the corner
    // line.
    path.cubicTo(left.x() + inset, MouthY - up / 0.75, right.x() - inset, MouthY - up / 0.75, right.x(), right.y());
    path.cubicTo(right.x() - inset, MouthY + down / 0.75, left.x() + inset, MouthY + down / 0.75, left.x(), left.y());
    path.closeSubpath();
    return path;
}

QPainterPath roundOpening(qreal radiusX, qreal radiusY)
{
    QPainterPath path;
    path.addEllipse(QPointF(CentreX, MouthY + 0.5), radiusX, radiusY);
    return path;
}

enum class TonguePlace { None, Low, Raised, BetweenTeeth };

// paintMouth builds these with braces in field order: opening, lipWidth, upperTeeth, lowerTeeth,
// tongue. Omitted trailing fields keep their defaults, so {roundOpening(3.6, 4.2), 4.6} has no
// teeth and no tongue.
struct OpenMouth {
    QPainterPath opening;
    qreal lipWidth = 2.4;
    qreal upperTeeth = 0;
    qreal lowerTeeth = 0;
    TonguePlace tongue = TonguePlace::None;
};

void paintOpenMouth(QPainter &painter, const OpenMouth &mouth)
{
    const QRectF box = mouth.opening.boundingRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(MouthInside);
    painter.drawPath(mouth.opening);

    painter.save();
    // Clipping keeps the tongue and teeth inside the opening. Teeth are drawn after the tongue so
    // they cover it.
    painter.setClipPath(mouth.opening);
    if (mouth.tongue == TonguePlace::Low || mouth.tongue == TonguePlace::Raised) {
        // The tongue's top sits 55% (low) or 90% (raised) of the opening's height above its
        // bottom. The ellipse is 1.4 times that tall, and its lower part is clipped away.
        const qreal height = mouth.tongue == TonguePlace::Low ? box.height() * 0.55 : box.height() * 0.9;
        painter.setBrush(Tongue);
        painter.drawEllipse(QRectF(box.left() + box.width() * 0.18, box.bottom() - height,
                                   box.width() * 0.64, height * 1.4));
    }
    painter.setBrush(Teeth);
    if (mouth.upperTeeth > 0)
        painter.drawRect(QRectF(box.left(), box.top(), box.width(), mouth.upperTeeth));
    if (mouth.lowerTeeth > 0)
        painter.drawRect(QRectF(box.left(), box.bottom() - mouth.lowerTeeth, box.width(), mouth.lowerTeeth));
    painter.restore();

    // This tongue is drawn after the clip is restored, so it pokes past the opening. The lip
    // outline still goes over everything last.
    if (mouth.tongue == TonguePlace::BetweenTeeth) {
        painter.setBrush(Tongue);
        painter.setPen(outline(Lip.darker(115), 1.0));
        painter.drawEllipse(QRectF(CentreX - 5.5, MouthY - 1.2, 11, 6.5));
    }

    painter.setBrush(Qt::NoBrush);
    painter.setPen(outline(Lip, mouth.lipWidth));
    painter.drawPath(mouth.opening);
}

// A premultiplied pixel laid over the backdrop.
QRgb overBackdrop(QRgb pixel)
{
    // Source-over for premultiplied colour adds the backdrop scaled by the remaining coverage. For
    // alpha 128, red 100 and a backdrop red of 255, rest is 127 and the result is 100 + 127 = 227,
    // with integer division truncating.
    const int rest = 255 - qAlpha(pixel);
    const QRgb back = Tumblecap::Backdrop.rgb();
    return qRgb(qRed(pixel) + qRed(back) * rest / 255, qGreen(pixel) + qGreen(back) * rest / 255,
                qBlue(pixel) + qBlue(back) * rest / 255);
}

QPainterPath ellipse(const QPointF &centre, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

} // namespace

QImage Tumblecap::face(Mouth mouth, int scale)
{
    return render(mouth, Eyes::Open, scale);
}

QImage Tumblecap::eyesOverlay(Eyes eyes, int scale)
{
    // Exactly the pixels where these eyes differ from the open ones: drawn over any
    // face they replace its eyes and nothing else.
    const QImage open = render(Mouth::Rest, Eyes::Open, scale);
    QImage overlay = render(Mouth::Rest, eyes, scale);
    for (int y = 0; y < overlay.height(); ++y) {
        const auto *openLine = reinterpret_cast<const QRgb *>(open.constScanLine(y));
        auto *line = reinterpret_cast<QRgb *>(overlay.scanLine(y));
        for (int x = 0; x < overlay.width(); ++x) {
            if (line[x] == openLine[x])
                line[x] = KeyColor.rgb();
        }
    }
    return overlay;
}

QImage Tumblecap::render(Mouth mouth, Eyes eyes, int scale)
{
    // The device pixel ratio lets every paint method use 128-unit coordinates at any scale.
    QImage drawing(Size * scale, Size * scale, QImage::Format_ARGB32_Premultiplied);
    drawing.setDevicePixelRatio(scale);
    drawing.fill(Qt::transparent);
    {
        // The painter lives in its own scope so painting has ended before the pixels are read
        // below.
        QPainter painter(&drawing);
        painter.setRenderHint(QPainter::Antialiasing);
        // Later layers cover earlier ones: the cap's brim hides the top of the head.
        paintHead(painter);
        paintMouth(painter, mouth);
        paintEyes(painter, eyes);
        paintCap(painter);
    }

    // Every pixel the character touches becomes opaque (its smoothed edge blended
    // with the backdrop); every other pixel is the key colour.
    QImage keyed(drawing.size(), QImage::Format_RGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(drawing.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            out[x] = qAlpha(line[x]) > 0 ? overBackdrop(line[x]) : KeyColor.rgb();
    }
    return keyed;
}

void Tumblecap::paintHead(QPainter &painter)
{
    painter.setPen(outline(SkinLine));
    // Ears come first so the head ellipse covers their inner halves. The pen is switched off for
    // the inner shade and restored for the next ear.
    for (const qreal side : {-1.0, 1.0}) {
        const QPointF ear(CentreX + side * 33.5, 66);
        painter.setBrush(Skin);
        painter.drawEllipse(ear, 7, 9);
        painter.setBrush(SkinShade);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(ear + QPointF(side * 0.8, 0.5), 3.4, 5);
        painter.setPen(outline(SkinLine));
    }

    QRadialGradient shading(QPointF(CentreX - 10, 52), 52);
    shading.setColorAt(0, Skin.lighter(106));
    shading.setColorAt(0.7, Skin);
    shading.setColorAt(1, SkinShade);
    painter.setBrush(shading);
    painter.drawEllipse(QPointF(CentreX, 62), 34, 36.5);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf0, 0x7f, 0x6e, 80));
    painter.drawEllipse(QPointF(CentreX - 21, 78), 6, 4.5);
    painter.drawEllipse(QPointF(CentreX + 21, 78), 6, 4.5);

    painter.setBrush(SkinShade);
    painter.drawEllipse(QPointF(CentreX, 74.5), 3.6, 2.8);
    painter.setBrush(Skin.lighter(108));
    painter.drawEllipse(QPointF(CentreX - 1.1, 73.6), 1.3, 0.9);
}

void Tumblecap::paintCap(QPainter &painter)
{
    // The ellipse's top is at y 14. Intersecting with the rectangle above y 50 keeps only the dome
    // above the brim.
    QPainterPath dome = ellipse(QPointF(CentreX, 48), 35, 34);
    QPainterPath above;
    above.addRect(0, 0, Size, 50);
    dome = dome.intersected(above);

    QLinearGradient cloth(0, 14, 0, 50);
    cloth.setColorAt(0, Brand::Teal.lighter(125));
    cloth.setColorAt(1, Brand::Teal.darker(115));
    painter.setPen(Qt::NoPen);
    painter.setBrush(cloth);
    painter.drawPath(dome);

    painter.save();
    // The amber band and the seams are clipped to the dome, so they follow its outline.
    painter.setClipPath(dome);
    painter.setBrush(Brand::Amber);
    painter.drawRect(QRectF(0, 38, Size, 6));
    painter.setPen(outline(Brand::Teal.lighter(140), 1.3));
    painter.setBrush(Qt::NoBrush);
    QPainterPath seams;
    seams.moveTo(CentreX, 14);
    seams.cubicTo(CentreX - 14, 22, CentreX - 18, 32, CentreX - 18, 38);
    seams.moveTo(CentreX, 14);
    seams.cubicTo(CentreX + 14, 22, CentreX + 18, 32, CentreX + 18, 38);
    painter.drawPath(seams);
    painter.restore();

    painter.setBrush(Qt::NoBrush);
    painter.setPen(outline(Brand::DeepTeal.darker(130)));
    painter.drawPath(dome);

    QLinearGradient peak(0, 44, 0, 57);
    peak.setColorAt(0, Brand::DeepTeal.lighter(130));
    peak.setColorAt(1, Brand::Navy);
    painter.setBrush(peak);
    // The brim ellipse centred at y 50.5 covers the dome's flat cut edge.
    painter.drawEllipse(QPointF(CentreX, 50.5), 39, 6.3);
    painter.setPen(outline(Brand::Aqua, 1.1));
    painter.drawArc(QRectF(CentreX - 34, 46.2, 68, 8), 20 * 16, 140 * 16);

    // The gradient's centre is offset up and left of the bobble's centre (CentreX, 13) for a
    // highlight. The bobble overlaps the dome's top at y 14.
    QRadialGradient bobble(QPointF(CentreX - 2.5, 10.5), 9);
    bobble.setColorAt(0, Brand::Amber.lighter(130));
    bobble.setColorAt(1, Brand::Amber.darker(112));
    painter.setBrush(bobble);
    painter.setPen(outline(Brand::Amber.darker(150)));
    painter.drawEllipse(QPointF(CentreX, 13), 7, 7);
}

void Tumblecap::paintEyes(QPainter &painter, Eyes eyes)
{
    const QColor ink = Brand::Navy;
    for (const QPointF &centre : {LeftEye, RightEye}) {
        // Both pupils look a little inward: a friendly, attentive look.
        const QPointF pupil = centre + QPointF(centre.x() < CentreX ? 1.2 : -1.2, 1.2);
        switch (eyes) {
        case Eyes::Open:
            painter.setPen(outline(ink, 1.4));
            painter.setBrush(Qt::white);
            painter.drawEllipse(centre, EyeRadiusX, EyeRadiusY);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawEllipse(pupil, 4.1, 4.4);
            painter.setBrush(Qt::white);
            painter.drawEllipse(pupil + QPointF(-1.4, -1.7), 1.4, 1.4);
            break;
        case Eyes::Narrow: {
            // The slit is a flattened ellipse 2.2 below the eye's centre. The pupil is clipped to
            // it, and a thicker arc from 15° to 165° above it forms the lid.
            const QPainterPath slit = ellipse(centre + QPointF(0, 2.2), EyeRadiusX, 3.6);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawPath(slit);
            painter.save();
            painter.setClipPath(slit);
            painter.setBrush(ink);
            painter.drawEllipse(pupil, 4.1, 4.4);
            painter.restore();
            painter.setBrush(Qt::NoBrush);
            painter.setPen(outline(ink, 1.3));
            painter.drawPath(slit);
            painter.setPen(outline(ink, 2.2));
            painter.drawArc(QRectF(centre.x() - EyeRadiusX, centre.y() - 1.4, 2 * EyeRadiusX, 7.2), 15 * 16, 150 * 16);
            break;
        }
        case Eyes::Closed: {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(outline(ink, 2.2));
            QPainterPath lid(centre + QPointF(-EyeRadiusX + 0.5, 0));
            lid.cubicTo(centre + QPointF(-3.5, 4.5), centre + QPointF(3.5, 4.5), centre + QPointF(EyeRadiusX - 0.5, 0));
            painter.drawPath(lid);
            painter.setPen(outline(ink, 1.3));
            // side is -1 for the left eye, so each lash points outward and up.
            const qreal side = centre.x() < CentreX ? -1 : 1;
            painter.drawLine(centre + QPointF(side * (EyeRadiusX - 0.5), 0), centre + QPointF(side * (EyeRadiusX + 2), -1.8));
            break;
        }
        }
    }
}

void Tumblecap::paintMouth(QPainter &painter, Mouth mouth)
{
    switch (mouth) {
    case Mouth::Rest: {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(outline(Lip.darker(120), 2.3));
        QPainterPath smile(QPointF(CentreX - 11, MouthY - 2));
        // The quadratic's middle lies halfway between the ends' y and the control's y: 0.25 * -2 +
        // 0.5 * 7.5 + 0.25 * -2 = 2.75, so the smile dips to MouthY + 2.75.
        smile.quadTo(QPointF(CentreX, MouthY + 7.5), QPointF(CentreX + 11, MouthY - 2));
        painter.drawPath(smile);
        return;
    }
    case Mouth::Closed: {
        // Lips pressed together, slightly rolled in.
        QPainterPath lips(QPointF(CentreX - 11, MouthY));
        lips.cubicTo(CentreX - 5, MouthY - 4.5, CentreX + 5, MouthY - 4.5, CentreX + 11, MouthY);
        lips.cubicTo(CentreX + 5, MouthY + 5, CentreX - 5, MouthY + 5, CentreX - 11, MouthY);
        painter.setPen(outline(Lip.darker(125), 1.2));
        painter.setBrush(Lip);
        painter.drawPath(lips);
        painter.setPen(outline(MouthInside, 1.6));
        // A dark line across the middle marks where the lips meet.
        painter.drawLine(QPointF(CentreX - 10, MouthY + 0.2), QPointF(CentreX + 10, MouthY + 0.2));
        return;
    }
    case Mouth::Pucker:
        paintOpenMouth(painter, {roundOpening(3.6, 4.2), 4.6});
        return;
    case Mouth::SlightRound:
        paintOpenMouth(painter, {roundOpening(7, 4.8), 3.6, 2.2});
        return;
    case Mouth::TeethOnLip: {
        paintOpenMouth(painter, {mouthOpening(22, 4.5, 2.5, 0.3), 2.4, 5.2});
        // A thick lower-lip stroke drawn after the opening sits over its bottom, under the
        // 5.2-unit upper teeth.
        painter.setPen(outline(Lip, 3.2));
        QPainterPath lowerLip(QPointF(CentreX - 9, MouthY + 2.2));
        lowerLip.quadTo(QPointF(CentreX, MouthY + 5.2), QPointF(CentreX + 9, MouthY + 2.2));
        painter.drawPath(lowerLip);
        return;
    }
    case Mouth::TongueBetween:
        paintOpenMouth(painter, {mouthOpening(21, 4, 4.5, 0.3), 2.4, 2.6, 2.0, TonguePlace::BetweenTeeth});
        return;
    case Mouth::TongueUp:
        paintOpenMouth(painter, {mouthOpening(22, 6, 8, 0.2), 2.4, 2.8, 0, TonguePlace::Raised});
        return;
    case Mouth::TeethTogether:
        paintOpenMouth(painter, {mouthOpening(26, 4, 4, 0.55), 2.4, 3.7, 3.5});
        return;
    case Mouth::PushedForward:
        paintOpenMouth(painter, {mouthOpening(18, 6, 6.5, 0.85), 4.4, 3.8, 3.4});
        return;
    case Mouth::MediumSpread:
        paintOpenMouth(painter, {mouthOpening(28, 4.5, 6.5, 0.45), 2.4, 3.2, 0, TonguePlace::Low});
        return;
    case Mouth::MidOpen:
        paintOpenMouth(painter, {mouthOpening(24, 5.5, 8.5, 0.3), 2.4, 3.2, 0, TonguePlace::Low});
        return;
    case Mouth::WideOpen:
        paintOpenMouth(painter, {mouthOpening(27, 6.5, 10.5, 0.35), 2.4, 3.4, 0, TonguePlace::Low});
        return;
    case Mouth::RoundOpen:
        paintOpenMouth(painter, {roundOpening(8, 9.2), 3.4, 2.4, 0, TonguePlace::Low});
        return;
    }
}
