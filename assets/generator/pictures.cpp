/*
 * Paints the reader window's skin and the two logos. The rectangles at the top give where the
 * controls sit in the 670 by 481 design. skin() frames those places with a brook of sine waves,
 * two cards, a dark deck, a voice-choice backing, the toolbar band, a text-area border and a
 * caption, painting back to front because each step covers the ones before. paintLogo lays out the
 * mark, name, amber rule and spaced product line from the mark size and name size, so logo() and
 * guideLogo() differ only in their arguments.
 */
#include "pictures.h"

#include "brand.h"
#include "tumblecap.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace Pictures {

namespace {

// Where the reader's controls sit; the skin frames them.
const QRectF Toolbar(16, 40, 641, 57);
const QRectF AvatarBox(8, 104, 97, 104);
const QRectF TextArea(127, 104, 521, 281);
const QRectF VoiceChoice(504, 6, 157, 22);

void paintShadow(QPainter &painter, const QRectF &rect, qreal radius)
{
    painter.setPen(Qt::NoPen);
    for (int i = 5; i >= 1; --i) {
        painter.setBrush(QColor(0x16, 0x32, 0x4f, 10));
        // Five layers, each adding alpha 10, grow more at the bottom (i * 1.0) than at the top (i
        // * 0.3), so the shadow falls downward. The radius grows with the layer to keep the
        // corners concentric.
        painter.drawRoundedRect(rect.adjusted(-i * 0.6, -i * 0.3, i * 0.6, i * 1.0), radius + i * 0.6, radius + i * 0.6);
    }
}

void paintCard(QPainter &painter, const QRectF &rect, const QColor &fill)
{
    paintShadow(painter, rect, 9);
    painter.setBrush(fill);
    painter.setPen(QPen(QColor(0xc4, 0xdd, 0xe5), 1));
    painter.drawRoundedRect(rect, 9, 9);
}

// Gentle waves along the bottom edge: the brook.
void paintBrook(QPainter &painter, const QSizeF &size)
{
    const struct {
        qreal base, height, length, phase;
        QColor color;
    } waves[] = {
        {444, 7, 260, 0.0, QColor(0x7f, 0xd1, 0xde, 110)},
        {452, 6, 200, 1.7, QColor(0x1b, 0x8e, 0xa6, 120)},
        {463, 5, 150, 3.1, QColor(0x0e, 0x5e, 0x6f, 190)},
    };
    painter.setPen(Qt::NoPen);
    for (const auto &wave : waves) {
        QPainterPath path(QPointF(0, size.height()));
        // The sine is sampled every 2 units: y = base + height * sin(2πx / length + phase). For
        // the first wave at x = 65 the angle is π/2, giving 444 + 7 = 451. The path starts and
        // ends at the bottom corners, so the fill runs from the wave down to the image's edge, and
        // each later wave lies lower and darker over the one before.
        for (qreal x = 0; x <= size.width(); x += 2)
            path.lineTo(x, wave.base + wave.height * qSin(2 * M_PI * x / wave.length + wave.phase));
        path.lineTo(size.width(), size.height());
        path.closeSubpath();
        painter.setBrush(wave.color);
        painter.drawPath(path);
    }
}

QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A logo: the mark, the maker's name and a product line under it.
QImage paintLogo(QSize size, qreal markSize, qreal nameSize, const QString &product)
{
    QImage image = transparentImage(size.width(), size.height());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The mark is centred vertically: 85 high with a 66 mark gives a top of 9.5.
    const qreal markTop = (size.height() - markSize) / 2;
    Brand::drawMark(painter, QRectF(8, markTop, markSize, markSize), false);

    const qreal left = 8 + markSize + 14;
    // For logo() the baseline is 9.5 + 66 * 0.52 = 43.82.
    const qreal nameBaseline = markTop + markSize * 0.52;
    painter.setFont(Brand::font(nameSize, QFont::Bold));
    painter.setPen(Brand::Navy);
    painter.drawText(QPointF(left, nameBaseline), QStringLiteral("Quellbrook"));

    painter.setPen(QPen(Brand::Amber, 2.5, Qt::SolidLine, Qt::RoundCap));
    const qreal ruleY = nameBaseline + nameSize * 0.22;
    // The rule is 1.2 name sizes long and sits 0.22 name sizes under the baseline: 43.2 long and
    // 7.92 down at size 36.
    painter.drawLine(QPointF(left + 1, ruleY), QPointF(left + nameSize * 1.2, ruleY));

    QFont productFont = Brand::font(nameSize * 0.55, QFont::DemiBold);
    productFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    painter.setFont(productFont);
    painter.setPen(Brand::Teal);
    painter.drawText(QPointF(left, ruleY + nameSize * 0.72), product);
    return image;
}

} // namespace

QImage skin(int scale)
{
    const QSize size(670, 481);
    // RGB32 has no alpha; the body gradient fills every pixel first, so none are left undefined.
    // Scale 2 gives 1340 by 962 pixels.
    QImage image(size * scale, QImage::Format_RGB32);
    // The painter draws in the design's coordinates, scaled to the pixels.
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient body(0, 100, 0, size.height());
    body.setColorAt(0, QColor(0xf2, 0xf9, 0xfb));
    body.setColorAt(1, QColor(0xcf, 0xe8, 0xee));
    painter.fillRect(QRect(QPoint(), size), body);

    paintBrook(painter, size);

    // Two white cards hanging from the deck: the avatar and sliders on the left,
    // the text and its switch on the right.
    const qreal cardBottom = 414;
    // Both cards start at y 80, under the deck that ends at 100. The deck is painted afterwards,
    // so it covers their tops and they seem to hang from it. The left card spans x 4 to 116, the
    // right 121 to 654.
    const QRectF leftCard(AvatarBox.left() - 4, 80, 112, cardBottom - 80);
    paintCard(painter, leftCard, Tumblecap::Backdrop);
    const QRectF rightCard(TextArea.left() - 6, 80, TextArea.width() + 12, cardBottom - 80);
    paintCard(painter, rightCard, Qt::white);

    // The deck: title and toolbar on a dark band with a warm line under it.
    const QRectF deck(0, 0, size.width(), 100);
    QLinearGradient deckFill(deck.topLeft(), deck.bottomLeft());
    deckFill.setColorAt(0, Brand::Navy);
    deckFill.setColorAt(1, Brand::DeepTeal);
    painter.fillRect(deck, deckFill);
    // The amber line at y 99 to 101.5 overlaps the deck's bottom edge.
    painter.fillRect(QRectF(0, 99, size.width(), 2.5), Brand::Amber);

    Brand::drawMark(painter, QRectF(16, 7, 25, 25), true);
    // The wordmark starts at x 48, just right of the mark, which ends at 41.
    Brand::drawWordmark(painter, 48, 27, 20, QStringLiteral("Text to Speech"), Qt::white, Brand::Aqua);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(VoiceChoice.adjusted(-6, -3, 5, 3), 7, 7);

    painter.setBrush(QColor(255, 255, 255, 40));
    // A translucent halo 4 units wide is drawn first, then the solid toolbar band over its middle.
    painter.drawRoundedRect(Toolbar.adjusted(-4, -4, 4, 4), 8, 8);
    painter.setBrush(Brand::Mist);
    painter.drawRect(Toolbar);

    painter.setPen(QPen(QColor(0xb8, 0xd3, 0xdc), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(TextArea.adjusted(-1.5, -1.5, 1.5, 1.5));

    painter.setFont(Brand::font(10.5, QFont::DemiBold));
    painter.setPen(QColor(255, 255, 255, 220));
    // The caption is right-aligned 16 units from the right edge, in the band from y 458 to 476.
    painter.drawText(QRectF(0, 458, size.width() - 16, 18), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Quellbrook Text to Speech 2.1"));
    return image;
}

QImage logo()
{
    return paintLogo(QSize(440, 85), 66, 36, QStringLiteral("TEXT TO SPEECH"));
}

QImage guideLogo()
{
    return paintLogo(QSize(377, 91), 66, 32, QStringLiteral("INSTALL SPEECH ENGINE"));
}

} // namespace Pictures
