#pragma once

#include <QString>
#include <cstddef>

class SpeechdService;

// Routes the service's notifications, which libspeechd calls on a thread of its own
// with nothing but a message id, to the voice that said the message, on that voice's
// thread. A notification may come before the voice has learned its message's id: it is
// kept until the voice claims the message.
namespace SpeechdMessages {

struct Notification
{
    enum Kind { Begin, End, Cancel, Mark };
    Kind kind = Begin;
    QString mark;
};

// On the voice's thread, once the service has given the message its id.
void claim(std::size_t messageId, SpeechdService *service);
// The voice no longer wants to hear of the message.
void release(std::size_t messageId);
// On libspeechd's thread.
void notify(std::size_t messageId, const Notification &notification);

} // namespace SpeechdMessages
