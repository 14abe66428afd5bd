/*
 * Drives kglobalaccel over the session D-Bus with plain method calls. Each entry point lists the
 * daemon's components. For each component it then either reads the uniqueName property and sets a
 * foreign shortcut, or invokes the shortcut by id. The first D-Bus error is written to *error and
 * the function returns false. Success is reported only when *error is still empty, so callers must
 * pass it empty.
 */
#include "desktopkeydaemon.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>

namespace {

const QString Service = QStringLiteral("org.kde.kglobalaccel");
const QString ComponentInterface = QStringLiteral("org.kde.kglobalaccel.Component");

// Calls the daemon without introspecting it first (as QDBusInterface would, keeping what
// it learnt until the program ends).
QDBusMessage call(const QString &path, const QString &interface, const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message);
}

QDBusMessage callDaemon(const QString &method, const QVariantList &arguments = {})
{
    // Addresses the daemon's own object, while call() with a component's path addresses that
    // component.
    return call(QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"), method, arguments);
}

// One component for each portal session that bound shortcuts.
QList<QDBusObjectPath> components(QString *error)
{
    const QDBusReply<QList<QDBusObjectPath>> reply = callDaemon(QStringLiteral("allComponents"));
    // On failure the error text is set and the list is empty. The callers' loops then do nothing
    // and return false through *error.
    if (!reply.isValid())
        *error = reply.error().message();
    return reply.value();
}

} // namespace

bool DesktopKeyDaemon::giveKeys(const QString &id, const QString &description, const QKeySequence &keys, QString *error)
{
    for (const QDBusObjectPath &path : components(error)) {
        const QDBusReply<QDBusVariant> name = call(path.path(), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                                   {ComponentInterface, QStringLiteral("uniqueName")});
        if (!name.isValid()) {
            *error = name.error().message();
            return false;
        }
        // The component's unique name fills both component slots of the action list, around `id`
        // and before `description`.
        const QString component = name.value().variant().toString();
        const QStringList action{component, id, component, description};
        const QDBusReply<void> set =
            callDaemon(QStringLiteral("setForeignShortcut"), {action, QVariant::fromValue(QList<int>{keys[0].toCombined()})});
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
        // The shortcut is invoked on every component, so each portal session that bound `id` runs
        // it.
        const QDBusReply<void> reply = call(path.path(), ComponentInterface, QStringLiteral("invokeShortcut"), {id});
        if (!reply.isValid()) {
            *error = reply.error().message();
            return false;
        }
    }
    return error->isEmpty();
}
