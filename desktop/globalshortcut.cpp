#include "globalshortcut.h"

#include "x11keygrab.h"

std::unique_ptr<GlobalShortcut> GlobalShortcut::create()
{
    if (X11KeyGrab::isAvailable())
        return std::make_unique<X11KeyGrab>();
    return nullptr;
}

void GlobalShortcut::setShortcutState(const QKeySequence &shortcut, State state)
{
    m_shortcut = shortcut;
    m_state = state;
    emit stateChanged();
}
