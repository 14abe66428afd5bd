#include "desktopkeydaemon.h"

#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>

namespace {

const QString Service = QStringLiteral("org.kde.kglobalaccel");
const QString ComponentInterface = QStringLiteral("org.kde.kglobalaccel.Component");

QDBusInterface daemon()
{
    return QDBusInterface(Service, QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"));
}

// One component for each portal session that bound shortcuts.
QList<QDBusObjectPath> components(QString *error)
{
    const QDBusReply<QList<QDBusObjectPath>> reply = daemon().call(QStringLiteral("allComponents"));
    if (!reply.isValid())
        *error = reply.error().message();
    return reply.value();
}

} // namespace

bool DesktopKeyDaemon::giveKeys(const QString &id, const QString &description, const QKeySequence &keys, QString *error)
{
    for (const QDBusObjectPath &path : components(error)) {
        QDBusInterface properties(Service, path.path(), QStringLiteral("org.freedesktop.DBus.Properties"));
        const QDBusReply<QDBusVariant> name = properties.call(QStringLiteral("Get"), ComponentInterface, QStringLiteral("uniqueName"));
        if (!name.isValid()) {
            *error = name.error().message();
            return false;
        }
        const QString component = name.value().variant().toString();
        const QStringList action{component, id, component, description};
        const QDBusReply<void> set =
            daemon().call(QStringLiteral("setForeignShortcut"), action, QVariant::fromValue(QList<int>{keys[0].toCombined()}));
        if (!set.isValid()) {
            *error = set.error().message();
            return false;
        }
    }
    return error->isEmpty();
}

bool DesktopKeyDaemon::run(const QString &id, QString *error)
{
    for (const QDBusObjectPath &path : components(error)) {
        QDBusInterface component(Service, path.path(), ComponentInterface);
        const QDBusReply<void> reply = component.call(QStringLiteral("invokeShortcut"), id);
        if (!reply.isValid()) {
            *error = reply.error().message();
            return false;
        }
    }
    return error->isEmpty();
}
