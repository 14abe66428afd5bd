#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

// One shortcut as the GlobalShortcuts portal passes it: an id and its properties
// ("description", "preferred_trigger", "trigger_description"); D-Bus type (sa{sv}).
struct PortalShortcut
{
    QString id;
    QVariantMap properties;

    // Lets Qt D-Bus pass the type and lists of it; once is enough.
    static void registerType();
};

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut);
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut);

Q_DECLARE_METATYPE(PortalShortcut)
