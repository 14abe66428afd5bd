#pragma once

#include <QString>
#include <Qt>
#include <optional>

// The keysym (X11 and XKB alike) of a Qt key, for the keys a global shortcut is made of:
// Latin-1 keys, F1–F35 and a few editing keys.
std::optional<quint32> keysymOf(Qt::Key key);

// The XKB name of a keysym ("s", "F5", "Page_Up"), as the desktop's shortcut
// descriptions write it.
QString keysymName(quint32 keysym);
