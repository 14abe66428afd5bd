#pragma once

#include <QKeySequence>
#include <QString>

// KDE's key daemon (kglobalaccel), which keeps the shortcuts the desktop portal binds:
// the tests do through it what the user does in the desktop's shortcut settings, and
// what a press of the keys does.
namespace DesktopKeyDaemon {

// Gives the shortcut `id` of every portal session the keys `keys`, as the user does in
// the desktop's settings; `description` is the one the program bound it with.
[[nodiscard]] bool giveKeys(const QString &id, const QString &description, const QKeySequence &keys, QString *error);

// Runs the shortcut `id` of every portal session, as pressing its keys does.
// (kglobalaccel on Xvfb cannot read the keys xdotool presses, so the tests ask it
// directly, through the call its own settings use.)
[[nodiscard]] bool run(const QString &id, QString *error);

} // namespace DesktopKeyDaemon
