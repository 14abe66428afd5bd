/*
 * Picks the global shortcut implementation for the desktop, and keeps the state that every
 * implementation reports through setShortcutState.
 */
#include "globalshortcut.h"

#include "portalglobalshortcut.h"
#include "x11keygrab.h"

#include <QDBusConnection>

std::unique_ptr<GlobalShortcut> GlobalShortcut::create()
{
    // X11 key grabbing is tried first; the portal is used only when a session bus is connected,
    // and null means neither is available.
    if (X11KeyGrab::isAvailable())
        return std::make_unique<X11KeyGrab>();
    // Elsewhere (Wayland) only the desktop can give one, through its portal.
    if (QDBusConnection::sessionBus().isConnected())
        return std::make_unique<PortalGlobalShortcut>();
    return nullptr;
}

void GlobalShortcut::setShortcutState(const QKeySequence &shortcut, State state, const QString &desktopKeys)
{
    m_shortcut = shortcut;
    m_state = state;
    m_desktopKeys = desktopKeys;
    // stateChanged is emitted on every call, even when nothing differs.
    emit stateChanged();
}
