/*
 * Computes contrast by the WCAG formulas: linear light per channel, weighted into relative
 * luminance, then the ratio of the lighter to the darker. readableAccent walks a colour's HSL
 * lightness toward white or black until the ratio reaches Readable. It falls back to black or
 * white when the end of the lightness range comes first.
 */
#include "contrast.h"

#include <QtMath>
#include <algorithm>

namespace {

// A channel of an sRGB colour, from 0..1 to light intensity.
double linear(double channel)
{
    // Example: channel 0.5 gives ((0.5 + 0.055) / 1.055)^2.4, about 0.214. Below 0.04045 the curve
    // is a straight line.
    return channel <= 0.04045 ? channel / 12.92 : qPow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double Contrast::relativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double Contrast::ratio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    // The 0.05 on each side keeps black from dividing by zero. White on black gives 1.05 / 0.05 =
    // 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor Contrast::readableText(const QColor &background, const QColor &preferred)
{
    if (ratio(background, preferred) >= Readable)
        return preferred;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ratio(background, black) >= ratio(background, white) ? black : white;
}

QColor Contrast::readableAccent(const QColor &background, const QColor &preferred)
{
    // Goes toward whichever end, white or black, stands further from the background.
    const bool lighten = ratio(background, Qt::white) > ratio(background, Qt::black);
    QColor colour = preferred.toHsl();
    while (ratio(background, colour) < Readable) {
        const int lightness = colour.lightness();
        // Lightness is at the end of its range and still short of Readable, so black or white is
        // used instead.
        if (lightness == (lighten ? 255 : 0))
            return readableText(background, preferred);
        // Steps of 8 on the 0..255 scale, so there are at most about 32 steps. The bound stops the
        // last step exactly at 0 or 255, which the check above then catches.
        colour.setHsl(colour.hslHue(), colour.hslSaturation(), lighten ? qMin(255, lightness + 8) : qMax(0, lightness - 8),
                      colour.alpha());
    }
    return colour.toRgb();
}
