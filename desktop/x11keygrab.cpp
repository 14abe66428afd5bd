#include "x11keygrab.h"

#include "keysyms.h"

#include <QGuiApplication>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// Lock keys change the state a press arrives with: the key is grabbed with each of them.
constexpr uint16_t NumLock = XCB_MOD_MASK_2;
constexpr uint16_t LockVariants[] = {0, XCB_MOD_MASK_LOCK, NumLock, XCB_MOD_MASK_LOCK | NumLock};
// The modifiers a shortcut is made of; a press's state also carries the lock keys and
// the keyboard layout group.
constexpr uint16_t ShortcutModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

uint16_t modifierMask(Qt::KeyboardModifiers modifiers)
{
    uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

} // namespace

bool X11KeyGrab::isAvailable()
{
    return x11Connection() != nullptr;
}

X11KeyGrab::X11KeyGrab()
    : m_connection(x11Connection())
{
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11KeyGrab::~X11KeyGrab()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
    ungrab();
}

void X11KeyGrab::setShortcut(const QKeySequence &shortcut)
{
    ungrab();
    if (shortcut.isEmpty()) {
        setShortcutState(shortcut, State::Off);
        return;
    }
    const QKeyCombination combination = shortcut[0];
    const std::optional<quint32> keysym = keysymOf(combination.key());
    if (!keysym) {
        setShortcutState(shortcut, State::Unsupported);
        return;
    }
    m_modifiers = modifierMask(combination.keyboardModifiers());
    if (!grab(*keysym)) {
        ungrab();
        setShortcutState(shortcut, State::Taken);
        return;
    }
    setShortcutState(shortcut, m_keycodes.isEmpty() ? State::Unsupported : State::Active);
}

bool X11KeyGrab::grab(xcb_keysym_t keysym)
{
    const std::unique_ptr<xcb_key_symbols_t, void (*)(xcb_key_symbols_t *)> symbols(xcb_key_symbols_alloc(m_connection),
                                                                                  xcb_key_symbols_free);
    const std::unique_ptr<xcb_keycode_t, void (*)(void *)> keycodes(xcb_key_symbols_get_keycode(symbols.get(), keysym), std::free);
    bool granted = true;
    for (const xcb_keycode_t *keycode = keycodes.get(); keycode && *keycode != XCB_NO_SYMBOL; ++keycode) {
        m_keycodes.append(*keycode);
        for (const uint16_t lock : LockVariants) {
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(m_connection, false, m_root, m_modifiers | lock, *keycode,
                                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            // BadAccess: another client grabbed the same key first.
            if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
                std::free(error);
                granted = false;
            }
        }
    }
    return granted;
}

void X11KeyGrab::ungrab()
{
    for (const xcb_keycode_t keycode : std::as_const(m_keycodes)) {
        for (const uint16_t lock : LockVariants)
            xcb_ungrab_key(m_connection, keycode, m_root, m_modifiers | lock);
    }
    if (!m_keycodes.isEmpty())
        xcb_flush(m_connection);
    m_keycodes.clear();
}

bool X11KeyGrab::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || m_keycodes.isEmpty())
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto *press = static_cast<const xcb_key_press_event_t *>(message);
    if (press->event != m_root || (press->state & ShortcutModifiers) != m_modifiers || !m_keycodes.contains(press->detail))
        return false;
    // Not here, in the middle of reading X events: what the shortcut does may ask the X
    // server again (for the selection). The press goes on to Qt, which takes its time
    // as the latest; a selection taken after the last event Qt saw would refuse an
    // older time. It belongs to none of Qt's windows, so nothing else comes of it.
    QMetaObject::invokeMethod(this, &GlobalShortcut::activated, Qt::QueuedConnection);
    return false;
}
