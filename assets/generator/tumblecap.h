#pragma once

#include <QColor>
#include <QImage>

class QPainter;

// Paints "Tumblecap", the reader's talking character, as the reader's avatar
// bitmaps: 128 by 128 pictures whose lower-left pixel gives the transparent colour.
// The face sits in the top-left 97 by 104 pixels, the size of the reader's avatar box.
class Tumblecap
{
public:
    // The mouth shapes, in the order of the bitmaps tc.bmp, tc_mouth_2.bmp ... tc_mouth_13.bmp.
    enum class Mouth {
        Rest,          // resting smile
        Closed,        // p b m
        Pucker,        // w uw
        SlightRound,   // r
        TeethOnLip,    // f v
        TongueBetween, // th dh
        TongueUp,      // l
        TeethTogether, // s z d t n
        PushedForward, // sh ch jh zh
        MediumSpread,  // y iy ih ix, aw, h, k g ng
        MidOpen,       // ey eh uh
        WideOpen,      // ae ax ah aa ao er ay
        RoundOpen,     // oy
    };
    static constexpr int MouthCount = 13;

    enum class Eyes { Open, Narrow, Closed };

    // The colour that stands for "transparent" in every picture.
    static const QColor KeyColor;
    // The colour of the panel the avatar is shown on; the outline's smoothed
    // edge pixels are blended with it, since the mask makes them opaque.
    static const QColor Backdrop;

    // The whole face with open eyes and the given mouth; at `scale` 2 with twice the
    // pixels each way.
    static QImage face(Mouth mouth, int scale = 1);
    // Only the eyes in the given state, everything else the key colour, lined up
    // so that it can be drawn over any of the faces.
    static QImage eyesOverlay(Eyes eyes, int scale = 1);

private:
    static QImage render(Mouth mouth, Eyes eyes, int scale);
    static void paintHead(QPainter &painter);
    static void paintCap(QPainter &painter);
    static void paintEyes(QPainter &painter, Eyes eyes);
    static void paintMouth(QPainter &painter, Mouth mouth);
};
