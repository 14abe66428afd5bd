#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

// One call to an XDG desktop portal method that answers later: the portal returns a
// Request object at once and gives the answer through that object's Response signal.
// The signal is listened for before the call goes out, so a quick answer is not missed.
class PortalRequest : public QObject
{
    Q_OBJECT

public:
    enum Response : uint {
        Success = 0,
        Cancelled = 1, // the user dismissed the portal's dialog
        Failed = 2,    // the portal ended it otherwise, or the call itself failed
    };

    // Calls `method` of `interface` on the portal with `arguments` followed by `options`,
    // to which the request's token is added. The request deletes itself after finished().
    static PortalRequest *send(const QString &interface, const QString &method, const QVariantList &arguments,
                               QVariantMap options, QObject *parent);

signals:
    void finished(uint response, const QVariantMap &results);

private slots:
    void handleResponse(uint response, const QVariantMap &results);

private:
    PortalRequest(const QString &token, QObject *parent);
    void listenAt(const QString &path);
    void stopListening();
    void finish(uint response, const QVariantMap &results);

    QDBusConnection m_bus;
    QString m_path;
    bool m_finished = false;
};
