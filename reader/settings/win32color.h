#pragma once

#include <QColor>

// Colours as stored in config.dat: 0x00BBGGRR for a plain colour, or 0x80000000 plus a
// system colour index for a colour of the desktop's palette.
namespace Win32Color {

constexpr int InfoBackground = int(0x80000018); // the tool-tip background

// The colour a stored value stands for; system colours come from the application's palette.
QColor toQColor(int value);
// The stored value of a plain colour.
int fromQColor(const QColor &color);

} // namespace Win32Color
