/*
 * Sends one call to an XDG desktop portal and waits for the answer on the Request object that call
 * creates. send() builds the request, which listens for Response at the path the portal derives
 * from its token, and only then makes the call; a reply naming another path moves the listener
 * there. A Response or a failed call ends the request through finish(), which acts once, emits
 * finished() and deletes the object later.
 */
#include "portalrequest.h"

#include "portal.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The path the portal gives a request: the caller's unique name without its colon and
// with its dots as underscores, then the caller's token.
QString requestPath(const QDBusConnection &bus, const QString &token)
{
    // The unique name starts with a colon, so ":1.42" becomes "1_42", giving
    // .../request/1_42/lectern3 for the token "lectern3".
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

QString nextToken()
{
    // The count is shared by the whole process, so each request gets a token of its own; the first
    // is "lectern1".
    static uint count = 0;
    return QStringLiteral("lectern%1").arg(++count);
}

} // namespace

PortalRequest *PortalRequest::send(const QString &interface, const QString &method, const QVariantList &arguments,
                                   QVariantMap options, QObject *parent)
{
    const QString token = nextToken();
    auto *request = new PortalRequest(token, parent);
    options.insert(QStringLiteral("handle_token"), token);
    QDBusMessage call = QDBusMessage::createMethodCall(Portal::Service, Portal::Path, interface, method);
    call.setArguments(QVariantList(arguments) << options);
    auto *watcher = new QDBusPendingCallWatcher(request->m_bus.asyncCall(call), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request, [request, watcher] {
        watcher->deleteLater();
        // A Response that came before the reply has already ended the request.
        if (request->m_finished)
            return;
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            request->finish(Failed, {{QStringLiteral("error"), reply.error().message()}});
            return;
        }
        // Portals older than the token option choose the path themselves.
        if (reply.value().path() != request->m_path) {
            // The old match is dropped first, so only one path can deliver Response.
            request->stopListening();
            request->listenAt(reply.value().path());
        }
    });
    return request;
}

PortalRequest::PortalRequest(const QString &token, QObject *parent)
    : QObject(parent)
    , m_bus(QDBusConnection::sessionBus())
{
    listenAt(requestPath(m_bus, token));
}

void PortalRequest::listenAt(const QString &path)
{
    m_path = path;
    m_bus.connect(Portal::Service, m_path, RequestInterface, QStringLiteral("Response"), this,
                  SLOT(handleResponse(uint, QVariantMap)));
}

void PortalRequest::stopListening()
{
    m_bus.disconnect(Portal::Service, m_path, RequestInterface, QStringLiteral("Response"), this,
                     SLOT(handleResponse(uint, QVariantMap)));
}

void PortalRequest::handleResponse(uint response, const QVariantMap &results)
{
    finish(response, results);
}

void PortalRequest::finish(uint response, const QVariantMap &results)
{
    if (m_finished)
        return;
    // Set before emitting, so a second Response or a late failed reply does nothing.
    m_finished = true;
    stopListening();
    emit finished(response, results);
    // Deleted later, so the object outlives the slots connected to finished().
    deleteLater();
}
