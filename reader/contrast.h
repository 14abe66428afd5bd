#pragma once

#include <QColor>

// How well text reads on a background, by the relative luminance and contrast ratio of
// the Web Content Accessibility Guidelines.
class Contrast
{
public:
    // The least ratio for body text (level AA).
    static constexpr double Readable = 4.5;

    // 0 for black to 1 for white.
    static double relativeLuminance(const QColor &color);
    // 1 (none) to 21 (black on white), either way round.
    static double ratio(const QColor &first, const QColor &second);
    // `preferred` where it reads on `background`, else black or white, whichever reads better.
    static QColor readableText(const QColor &background, const QColor &preferred);
    // `preferred` made lighter or darker, keeping its hue, until it reads on `background`:
    // a coloured text such as a link stays told apart from the text around it.
    static QColor readableAccent(const QColor &background, const QColor &preferred);
};
