/*
 * Restores, raises and activates a window, then reports whether the system let it become active.
 */
#include "foreground.h"

#include <QWidget>

bool bringToFront(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    if (window->isActiveWindow())
        return true;
    window->raise();
    window->activateWindow();
    return window->isActiveWindow();
}
