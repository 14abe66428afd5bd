/*
 * Drives the portal's GlobalShortcuts interface through asynchronous steps. The constructor asks
 * for the interface's version property, and only a successful answer sets m_offered, which allows
 * a session. openSession creates the session with the wanted shortcut, then bind sends it with
 * BindShortcuts. takeBoundKeys turns the answer into Active or Unassigned, along with the keys the
 * desktop chose. m_wanted holds the latest request and m_opening blocks a second CreateSession, so
 * replies act on what is wanted when they arrive.
 */
#include "portalglobalshortcut.h"

#include "keysyms.h"
#include "portal.h"
#include "portalrequest.h"
#include "portalshortcut.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString ShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString ShortcutId = QStringLiteral("speak-selection");
// The same session name at every start: KDE files the shortcut under it, and passes on
// its presses only when it knew it before the session began.
const QString SessionToken = QStringLiteral("lectern_speak_selection");

QDBusConnection bus()
{
    return QDBusConnection::sessionBus();
}

// The session's handle: a string in the portal's answer, an object path in later portals.
QString pathIn(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

} // namespace

PortalGlobalShortcut::PortalGlobalShortcut()
{
    PortalShortcut::registerType();
    // The portal's signals are subscribed once, for every session, and the handlers drop those of
    // other sessions by comparing handles.
    bus().connect(Portal::Service, Portal::Path, ShortcutsInterface, QStringLiteral("Activated"), this,
                  SLOT(handleActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    bus().connect(Portal::Service, Portal::Path, ShortcutsInterface, QStringLiteral("ShortcutsChanged"), this,
                  SLOT(handleShortcutsChanged(QDBusObjectPath, QList<PortalShortcut>)));
    checkVersion();
}

PortalGlobalShortcut::~PortalGlobalShortcut()
{
    closeSession();
}

QString PortalGlobalShortcut::triggerOf(const QKeySequence &shortcut)
{
    if (shortcut.isEmpty())
        return {};
    // Only the first chord of a sequence is used.
    const QKeyCombination combination = shortcut[0];
    const std::optional<quint32> keysym = keysymOf(combination.key());
    const QString key = keysym ? keysymName(*keysym) : QString();
    if (key.isEmpty())
        return {};
    QStringList parts;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & Qt::ControlModifier)
        parts << QStringLiteral("CTRL");
    if (modifiers & Qt::AltModifier)
        parts << QStringLiteral("ALT");
    if (modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("SHIFT");
    if (modifiers & Qt::MetaModifier)
        parts << QStringLiteral("LOGO");
    // Modifiers come in a fixed order before the key name, so Ctrl+Alt+S, whose keysym is named s,
    // gives "CTRL+ALT+s".
    return (parts << key).join(QLatin1Char('+'));
}

void PortalGlobalShortcut::checkVersion()
{
    QDBusMessage get = QDBusMessage::createMethodCall(Portal::Service, Portal::Path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get.setArguments({ShortcutsInterface, QStringLiteral("version")});
    auto *watcher = new QDBusPendingCallWatcher(bus().asyncCall(get), this);
    // Any error marks the shortcut Unavailable. Success opens a session only when a combination is
    // already wanted.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        if (reply.isError()) {
            setShortcutState(m_wanted, State::Unavailable);
            return;
        }
        m_offered = true;
        if (!m_wanted.isEmpty())
            openSession();
    });
}

void PortalGlobalShortcut::setShortcut(const QKeySequence &shortcut)
{
    // The comparison is made before m_wanted is overwritten, so repeating the same keys on an open
    // session binds nothing.
    const bool changed = shortcut != m_wanted;
    m_wanted = shortcut;
    if (!m_offered) {
        // Still asking the portal, or it offers none: the answer settles the state.
        if (state() == State::Unavailable)
            setShortcutState(shortcut, State::Unavailable);
        return;
    }
    // The session being opened binds whatever is wanted once it is open.
    if (m_opening)
        return;
    if (shortcut.isEmpty()) {
        closeSession();
        setShortcutState(shortcut, State::Off);
    } else if (m_session.isEmpty()) {
        openSession();
    } else if (changed) {
        bind();
    }
}

void PortalGlobalShortcut::openSession()
{
    // It is set before the request, so setShortcut calls made while the portal answers only update
    // m_wanted.
    m_opening = true;
    // KDE's portal of Debian 12 takes the shortcuts when the session opens, and later
    // ones when they are bound.
    const QVariantMap options{{QStringLiteral("session_handle_token"), SessionToken},
                              {QStringLiteral("shortcuts"), QVariant::fromValue(wantedShortcuts())}};
    PortalRequest *request = PortalRequest::send(ShortcutsInterface, QStringLiteral("CreateSession"), {}, options, this);
    connect(request, &PortalRequest::finished, this, [this](uint response, const QVariantMap &results) {
        m_opening = false;
        if (response != PortalRequest::Success) {
            setShortcutState(m_wanted, State::Unavailable);
            return;
        }
        // The handle is stored before the check below, so that closeSession can close the session
        // just opened.
        m_session = pathIn(results.value(QStringLiteral("session_handle")));
        // The shortcut may have been turned off or changed while the session opened.
        if (m_wanted.isEmpty()) {
            closeSession();
            setShortcutState(m_wanted, State::Off);
            return;
        }
        bind();
    });
}

void PortalGlobalShortcut::bind()
{
    const QVariantList arguments{QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(wantedShortcuts()), QString()};
    PortalRequest *request = PortalRequest::send(ShortcutsInterface, QStringLiteral("BindShortcuts"), arguments, {}, this);
    // The combination is captured now, so the answer is reported for what was sent even if
    // m_wanted changes in the meantime.
    const QKeySequence bound = m_wanted;
    connect(request, &PortalRequest::finished, this, [this, bound](uint response, const QVariantMap &results) {
        // Only Failed marks it Unavailable. Any other response reads the returned shortcuts, and a
        // list without this id gives Unassigned.
        if (response == PortalRequest::Failed) {
            setShortcutState(bound, State::Unavailable);
            return;
        }
        takeBoundKeys(bound, qdbus_cast<QList<PortalShortcut>>(results.value(QStringLiteral("shortcuts"))));
    });
}

QList<PortalShortcut> PortalGlobalShortcut::wantedShortcuts() const
{
    // The description is always sent. The preferred trigger is added only when the combination can
    // be named; otherwise the desktop chooses alone.
    QVariantMap properties{{QStringLiteral("description"), tr("Speak the selected text")}};
    const QString trigger = triggerOf(m_wanted);
    if (!trigger.isEmpty())
        properties.insert(QStringLiteral("preferred_trigger"), trigger);
    return {{ShortcutId, properties}};
}

void PortalGlobalShortcut::closeSession()
{
    if (m_session.isEmpty())
        return;
    // Close is sent without waiting for a reply, and the handle is cleared at once, so no later
    // signal matches it.
    bus().send(QDBusMessage::createMethodCall(Portal::Service, m_session, QStringLiteral("org.freedesktop.portal.Session"),
                                              QStringLiteral("Close")));
    m_session.clear();
}

void PortalGlobalShortcut::takeBoundKeys(const QKeySequence &bound, const QList<PortalShortcut> &shortcuts)
{
    QString keys;
    // If the id appears more than once, its last entry wins.
    for (const PortalShortcut &shortcut : shortcuts) {
        if (shortcut.id == ShortcutId)
            keys = shortcut.properties.value(QStringLiteral("trigger_description")).toString();
    }
    setShortcutState(bound, keys.isEmpty() ? State::Unassigned : State::Active, keys);
}

void PortalGlobalShortcut::handleActivated(const QDBusObjectPath &session, const QString &id, qulonglong, const QVariantMap &)
{
    if (session.path() == m_session && id == ShortcutId)
        emit activated();
}

void PortalGlobalShortcut::handleShortcutsChanged(const QDBusObjectPath &session, const QList<PortalShortcut> &shortcuts)
{
    // A change made in the desktop's settings keeps the combination the program asked for, and
    // updates only the state and the desktop keys.
    if (session.path() == m_session)
        takeBoundKeys(shortcut(), shortcuts);
}
