#pragma once

#include "globalshortcut.h"
#include "portalshortcut.h"

#include <QDBusObjectPath>
#include <QList>
#include <QVariantMap>

// A global shortcut through the XDG desktop portal (org.freedesktop.portal.GlobalShortcuts),
// as on Wayland, where no program may grab keys itself. The shortcut is bound in a
// portal session; the desktop may ask the user, and it decides the keys: the chosen
// combination goes as a preference only. Which keys it settled on, if any, is told by
// state() and desktopKeys(), and followed when the user changes them in the desktop's
// settings.
class PortalGlobalShortcut : public GlobalShortcut
{
    Q_OBJECT

public:
    // Asks the portal whether it offers global shortcuts; until it answers the state is
    // Off, and Unavailable when it offers none.
    PortalGlobalShortcut();
    ~PortalGlobalShortcut() override;

    void setShortcut(const QKeySequence &shortcut) override;

    // The combination as the desktop portal takes a preferred trigger ("CTRL+ALT+s"); empty when a
    // key has no name there.
    static QString triggerOf(const QKeySequence &shortcut);

private slots:
    void handleActivated(const QDBusObjectPath &session, const QString &id, qulonglong timestamp, const QVariantMap &options);
    void handleShortcutsChanged(const QDBusObjectPath &session, const QList<PortalShortcut> &shortcuts);

private:
    void checkVersion();
    void openSession();
    void bind();
    QList<PortalShortcut> wantedShortcuts() const;
    void closeSession();
    // Takes the keys the desktop gave the shortcut bound as `bound`.
    void takeBoundKeys(const QKeySequence &bound, const QList<PortalShortcut> &shortcuts);

    bool m_offered = false;
    bool m_opening = false;
    QString m_session;
    QKeySequence m_wanted;
};
