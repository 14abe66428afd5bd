#pragma once

#include <QByteArray>

// One end of the connection between the speech layer and its synthesis worker: whole
// messages, each a kind and a payload, over a connected stream socket. A message is
// written or read in full, or the call says why not; the other end going away is never
// a signal to this process.
class WorkerChannel
{
public:
    enum Kind : quint8 { Synthesize = 1, Stop, Audio, Done };
    enum Result { Received, Closed, TimedOut };

    // Takes ownership of `socket`.
    explicit WorkerChannel(int socket);
    ~WorkerChannel();
    WorkerChannel(const WorkerChannel &) = delete;
    WorkerChannel &operator=(const WorkerChannel &) = delete;

    // False when the other end has gone.
    [[nodiscard]] bool send(Kind kind, const QByteArray &payload = {});
    // Waits up to `timeoutMs` (-1: for ever) for a message.
    [[nodiscard]] Result receive(Kind &kind, QByteArray &payload, int timeoutMs = -1);
    // Whether a message, or the end, is waiting to be read.
    bool hasPending() const;

private:
    bool readFully(char *data, qsizetype size, int timeoutMs, Result &result);

    int m_socket = -1;
};
