#include "speechdmessages.h"

#include "speechdservice.h"

#include <QHash>
#include <QList>
#include <QMutex>

namespace SpeechdMessages {

namespace {

QMutex s_mutex;
// Claimed messages; a released one maps to nullptr until its last notification comes.
QHash<std::size_t, SpeechdService *> s_claimed;
QHash<std::size_t, QList<Notification>> s_early;

// Posted with the service as the context: a service deleted meanwhile never gets it.
void post(SpeechdService *service, std::size_t messageId, const Notification &notification)
{
    QMetaObject::invokeMethod(
        service, [service, messageId, notification] { service->handle(messageId, notification); }, Qt::QueuedConnection);
}

} // namespace

void claim(std::size_t messageId, SpeechdService *service)
{
    QMutexLocker locker(&s_mutex);
    s_claimed.insert(messageId, service);
    const QList<Notification> early = s_early.take(messageId);
    for (const Notification &notification : early)
        post(service, messageId, notification);
}

void release(std::size_t messageId)
{
    QMutexLocker locker(&s_mutex);
    s_claimed.insert(messageId, nullptr);
}

void notify(std::size_t messageId, const Notification &notification)
{
    // Posting under the lock: a service that releases its messages before it goes cannot
    // be deleted between the lookup and the post.
    QMutexLocker locker(&s_mutex);
    const auto claimed = s_claimed.constFind(messageId);
    if (claimed == s_claimed.cend()) {
        s_early[messageId].append(notification);
        return;
    }
    if (*claimed)
        post(*claimed, messageId, notification);
    // Nothing follows the end of a message.
    if (notification.kind == Notification::End || notification.kind == Notification::Cancel)
        s_claimed.erase(claimed);
}

} // namespace SpeechdMessages
