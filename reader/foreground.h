#pragma once

class QWidget;

// Brings `window` to the front, out of its minimised state; returns whether it is the
// active window then.
bool bringToFront(QWidget *window);
