#pragma once

#include "globalshortcut.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <xcb/xcb.h>

// A global shortcut on X11: the key is grabbed on the root window, so the X server sends
// its presses here whichever window has the focus. Caps Lock and Num Lock do not matter.
class X11KeyGrab : public GlobalShortcut, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // Whether the application runs on an X server.
    static bool isAvailable();

    X11KeyGrab();
    ~X11KeyGrab() override;

    void setShortcut(const QKeySequence &shortcut) override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // Grabs every key code that types `keysym`; false when the server refused one.
    bool grab(xcb_keysym_t keysym);
    void ungrab();

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    QList<xcb_keycode_t> m_keycodes;
    uint16_t m_modifiers = 0;
};
