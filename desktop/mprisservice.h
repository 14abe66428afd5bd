#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

// The reader as a media player on the session bus (MPRIS 2), so the keyboard's media
// keys and the desktop's media widget control it. It tells what is being read and
// whether it is, and passes the desktop's commands on as signals.
class MprisService : public QObject
{
    Q_OBJECT

public:
    enum class Status { Stopped, Playing, Paused };

    // Registers on the session bus; without one (no desktop session) it stays off the bus.
    explicit MprisService(QObject *parent = nullptr);
    ~MprisService() override;

    // The bus name taken, or an empty string when none could be: a second reader running
    // takes a name of its own (org.mpris.MediaPlayer2.lectern.instance<pid>), which media
    // controls list as a player beside the first.
    QString serviceName() const { return m_serviceName; }

    Status status() const { return m_status; }
    void setStatus(Status status);
    QVariantMap metadata() const { return m_metadata; }
    // `title`: what is being read; `artist`: the voice reading it.
    void setMetadata(const QString &title, const QString &artist);

    // The status as the interface spells it.
    static QString statusName(Status status);

signals:
    void playRequested();
    void pauseRequested();
    void stopRequested();
    void nextRequested();
    void previousRequested();
    void raiseRequested();
    void quitRequested();

private:
    void announce(const QString &property, const QVariant &value);

    QDBusConnection m_bus;
    QString m_serviceName;
    Status m_status = Status::Stopped;
    QVariantMap m_metadata;
    int m_track = 0;
};
