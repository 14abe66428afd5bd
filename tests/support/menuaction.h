#pragma once

#include <QString>

class QAction;
class QMainWindow;

// The entry `item` of the menu `menu` in `window`'s menu bar, both named by their text
// with the '&' of their shortcut; nullptr when there is none.
QAction *menuAction(QMainWindow *window, const QString &menu, const QString &item);
