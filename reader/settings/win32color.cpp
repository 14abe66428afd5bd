/*
 * Converts between stored colour integers and QColor. A value with the top bit set names a system
 * colour by its low byte, looked up in the application's current palette; any other value is split
 * into red, green and blue bytes from the low end.
 */
#include "win32color.h"

#include <QGuiApplication>
#include <QPalette>

namespace Win32Color {

namespace {

constexpr quint32 SystemColorFlag = 0x80000000u;

// The desktop palette's counterparts of the platform's system colour indexes.
QColor systemColor(int index)
{
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 1: return palette.color(QPalette::Shadow).darker();        // desktop background
    case 5: return palette.color(QPalette::Base);                   // window
    case 6: return palette.color(QPalette::Mid);                    // window frame
    case 8: return palette.color(QPalette::Text);                   // window text
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);                // button face
    case 16: return palette.color(QPalette::Dark);                  // button shadow
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);                 // button highlight
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    // Indexes not listed here, including any above 24, fall back to the window colour.
    default: return palette.color(QPalette::Window);
    }
}

} // namespace

QColor toQColor(int value)
{
    // Unsigned, so the flag test and the shifts work the same when the top bit makes the int
    // negative.
    const quint32 bits = quint32(value);
    if (bits & SystemColorFlag)
        return systemColor(int(bits & 0xFF));
    // 0x00563412 gives red 0x12, green 0x34, blue 0x56; the bits above blue are ignored.
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

int fromQColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    // Alpha is dropped and the flag bit is never set, so the value always reads back as a plain
    // colour.
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

} // namespace Win32Color
