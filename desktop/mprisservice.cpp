/*
 * Publishes the reader on the session bus at the MPRIS object path, with both adaptors attached as
 * its children, and keeps the playback status and track metadata that they read. setStatus and
 * setMetadata change that state. When a bus name was taken, they send a PropertiesChanged signal,
 * so the desktop updates without polling. Without a connected bus or a registered object, no name
 * is taken and announcements are dropped.
 */
#include "mprisservice.h"

#include "mprisplayeradaptor.h"
#include "mprisrootadaptor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>

namespace {

const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString BusName = QStringLiteral("org.mpris.MediaPlayer2.lectern");

} // namespace

MprisService::MprisService(QObject *parent)
    : QObject(parent)
    , m_bus(QDBusConnection::sessionBus())
{
    // The adaptors must exist before registerObject, so that their interfaces are exported with
    // the object.
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    if (!m_bus.isConnected() || !m_bus.registerObject(ObjectPath, this))
        return;
    // The shared name is tried first. If another instance holds it, a name ending in this
    // process's id is taken, such as org.mpris.MediaPlayer2.lectern.instance4242.
    for (const QString &name : {BusName, BusName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid())}) {
        if (m_bus.registerService(name)) {
            m_serviceName = name;
            break;
        }
    }
    // With empty metadata, this call always builds the map, making track 1, and announces it now
    // that a name may be held.
    setMetadata(QString(), QString());
}

MprisService::~MprisService()
{
    if (!m_serviceName.isEmpty())
        m_bus.unregisterService(m_serviceName);
    m_bus.unregisterObject(ObjectPath);
}

void MprisService::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    announce(QStringLiteral("PlaybackStatus"), statusName(status));
}

void MprisService::setMetadata(const QString &title, const QString &artist)
{
    // An empty map means nothing has been announced yet, so the first call builds metadata even
    // for an empty title and artist.
    if (!m_metadata.isEmpty() && m_metadata.value(QStringLiteral("xesam:title")) == title
        && m_metadata.value(QStringLiteral("xesam:artist")) == QStringList{artist})
        return;
    // Each text read is a track of its own to the desktop.
    ++m_track;
    m_metadata = {
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/lectern/text/%1").arg(m_track)))},
        {QStringLiteral("xesam:title"), title},
        {QStringLiteral("xesam:artist"), QStringList{artist}},
    };
    announce(QStringLiteral("Metadata"), m_metadata);
}

QString MprisService::statusName(Status status)
{
    switch (status) {
    case Status::Playing:
        return QStringLiteral("Playing");
    case Status::Paused:
        return QStringLiteral("Paused");
    case Status::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

void MprisService::announce(const QString &property, const QVariant &value)
{
    if (m_serviceName.isEmpty())
        return;
    QDBusMessage changed = QDBusMessage::createSignal(ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("PropertiesChanged"));
    // PropertiesChanged takes the interface, the changed values and a list of invalidated names,
    // which is left empty here.
    changed << PlayerInterface << QVariantMap{{property, value}} << QStringList();
    m_bus.send(changed);
}
