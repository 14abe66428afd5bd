#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

// The product's colours, type and mark, shared by every picture so they look like one family.
namespace Brand {

inline const QColor Navy{0x16, 0x32, 0x4f};
inline const QColor DeepTeal{0x0e, 0x5e, 0x6f};
inline const QColor Teal{0x1b, 0x8e, 0xa6};
inline const QColor Aqua{0x7f, 0xd1, 0xde};
inline const QColor Mist{0xe6, 0xf4, 0xf7};
inline const QColor Amber{0xf4, 0xa2, 0x36};
inline const QColor Coral{0xe4, 0x57, 0x2e};
inline const QColor Leaf{0x3a, 0xa6, 0x5c};
inline const QColor Slate{0x5b, 0x6b, 0x7a};

// The family every picture's lettering is set in, at a pixel size.
QFont font(qreal pixelSize, QFont::Weight weight = QFont::Normal);

// The product mark: a speech bubble with ripples, drawn to fill `rect` (square).
// `onDark` picks the colours for a dark background.
void drawMark(QPainter &painter, const QRectF &rect, bool onDark);

// "Quellbrook" followed by `product`, its baseline at `baseline`, starting at `left`;
// returns the right edge of the lettering.
qreal drawWordmark(QPainter &painter, qreal left, qreal baseline, qreal size,
                   const QString &product, const QColor &nameColor, const QColor &productColor);

} // namespace Brand
