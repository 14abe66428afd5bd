/*
 * Maps Qt keys to XKB keysyms, and keysyms to their names, for building the trigger strings of
 * global shortcuts.
 */
#include "keysyms.h"

#include <QChar>
#include <xkbcommon/xkbcommon.h>

std::optional<quint32> keysymOf(Qt::Key key)
{
    // Latin-1 keys are their own keysyms, letters in lower case.
    if (key >= Qt::Key_Space && key <= Qt::Key_ydiaeresis)
        return QChar(key).toLower().unicode();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return XKB_KEY_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Pause:
        return XKB_KEY_Pause;
    case Qt::Key_Insert:
        return XKB_KEY_Insert;
    case Qt::Key_Home:
        return XKB_KEY_Home;
    case Qt::Key_End:
        return XKB_KEY_End;
    case Qt::Key_PageUp:
        return XKB_KEY_Page_Up;
    case Qt::Key_PageDown:
        return XKB_KEY_Page_Down;
    default:
        return std::nullopt;
    }
}

QString keysymName(quint32 keysym)
{
    char name[64];
    const int length = xkb_keysym_get_name(keysym, name, sizeof name);
    // The return is the full name's length, which can exceed the buffer, so the copy is capped at
    // 63 characters. A non-positive return gives an empty string.
    return length > 0 ? QString::fromLatin1(name, qMin<int>(length, sizeof name - 1)) : QString();
}
