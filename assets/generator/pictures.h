#pragma once

#include <QImage>

// The reader's window skin and the product logos.
namespace Pictures {

// 670 by 481: the reader's background, framing the places of its controls. At `scale` 2
// it has twice the pixels each way, for screens at a device pixel ratio of 2.
QImage skin(int scale = 1);
// 440 by 85: the logo of the options window's "About" group.
QImage logo();
// 377 by 91: the logo at the top of the installation guide.
QImage guideLogo();

} // namespace Pictures
