/*
 * Frames messages on a stream socket. Each message is a Header with the payload length and the
 * kind, sent as raw bytes, followed by the payload. send() loops until every byte is written.
 * receive() reads the header, treats a length above LargestPayload as Closed, and then reads
 * exactly that many bytes. Both reads go through readFully(), which polls against a deadline and
 * reports end of stream or errors as Closed and silence as TimedOut. hasPending() lets a sender
 * look for input without blocking.
 */
#include "workerchannel.h"

#include <QDeadlineTimer>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Far above any text or chunk of audio: a length past it is a broken stream.
constexpr quint32 LargestPayload = 1024u * 1024u * 1024u;

// Written and read as its in-memory bytes, padding included, so both processes must be built with
// the same layout.
struct Header
{
    quint32 length = 0;
    quint8 kind = 0;
};

} // namespace

WorkerChannel::WorkerChannel(int socket)
    : m_socket(socket)
{
}

WorkerChannel::~WorkerChannel()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

bool WorkerChannel::send(Kind kind, const QByteArray &payload)
{
    const Header header{quint32(payload.size()), quint8(kind)};
    const auto sendAll = [this](const char *data, qsizetype size) {
        while (size > 0) {
            // MSG_NOSIGNAL: a worker that died must not take this process with it.
            const ssize_t sent = ::send(m_socket, data, size_t(size), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            // Zero bytes sent, or any error other than EINTR, ends the send as a lost connection.
            if (sent <= 0)
                return false;
            data += sent;
            size -= sent;
        }
        return true;
    };
    return sendAll(reinterpret_cast<const char *>(&header), sizeof header)
           && sendAll(payload.constData(), payload.size());
}

WorkerChannel::Result WorkerChannel::receive(Kind &kind, QByteArray &payload, int timeoutMs)
{
    Header header;
    Result result = Received;
    if (!readFully(reinterpret_cast<char *>(&header), sizeof header, timeoutMs, result))
        return result;
    // Rejected before any memory is reserved for the payload.
    if (header.length > LargestPayload)
        return Closed;
    payload.resize(qsizetype(header.length));
    if (!readFully(payload.data(), payload.size(), timeoutMs, result))
        return result;
    // The kind byte is cast without a range check; callers compare it against the kinds they
    // expect.
    kind = Kind(header.kind);
    return Received;
}

bool WorkerChannel::hasPending() const
{
    pollfd ready{m_socket, POLLIN, 0};
    return ::poll(&ready, 1, 0) > 0;
}

bool WorkerChannel::readFully(char *data, qsizetype size, int timeoutMs, Result &result)
{
    // Each readFully() call gets its own deadline, so a header and its payload may each take up to
    // timeoutMs.
    const QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    while (size > 0) {
        pollfd ready{m_socket, POLLIN, 0};
        // remainingTime shrinks the wait, so retries after EINTR or short reads do not stretch the
        // total past the deadline.
        const int polled = ::poll(&ready, 1, deadline.isForever() ? -1 : int(deadline.remainingTime()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled == 0) {
            result = TimedOut;
            return false;
        }
        // A poll failure other than EINTR takes the Closed branch through got = -1.
        const ssize_t got = polled < 0 ? -1 : ::recv(m_socket, data, size_t(size), 0);
        if (got < 0 && errno == EINTR)
            continue;
        // recv returning 0 means the peer closed its end.
        if (got <= 0) {
            result = Closed;
            return false;
        }
        data += got;
        size -= got;
    }
    return true;
}
