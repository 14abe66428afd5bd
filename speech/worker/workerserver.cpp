/*
 * Runs inside the worker process. run() reads messages until the channel fails; a Stop that comes
 * between texts is skipped. Each Synthesize request is decoded and given to the engine with a
 * ChannelOutput, which sends every chunk back as an Audio message. Between chunks, ChannelOutput
 * checks for incoming data and, if some is there, reads it and tells the engine to stop. A
 * LecternError from the engine goes back in Done; if the channel broke, no Done is sent and run()
 * ends.
 */
#include "workerserver.h"

#include "lecternerror.h"
#include "speechtext.h"
#include "synthesisoutput.h"
#include "texttospeechengine.h"
#include "workerchannel.h"
#include "workermessages.h"

namespace {

// Sends the audio as it comes, and stops the engine when asked to or when nobody listens.
class ChannelOutput final : public SynthesisOutput
{
public:
    explicit ChannelOutput(WorkerChannel &channel)
        : m_channel(channel)
    {
    }

    bool deliver(const qint16 *samples, qsizetype count, QList<SpeechEvent> &events) override
    {
        if (!m_channel.send(WorkerChannel::Audio, WorkerMessages::audio(samples, count, events))) {
            m_connected = false;
            return false;
        }
        // Cleared only after a successful send, so a delivered chunk's events are never sent
        // twice.
        events.clear();
        return !stopRequested();
    }

    bool isConnected() const { return m_connected; }

private:
    // Any waiting message is taken as a Stop, whatever its kind. Failing to read it also marks the
    // connection as lost.
    bool stopRequested()
    {
        if (!m_channel.hasPending())
            return false;
        WorkerChannel::Kind kind{};
        QByteArray payload;
        if (m_channel.receive(kind, payload) != WorkerChannel::Received)
            m_connected = false;
        return true;
    }

    WorkerChannel &m_channel;
    bool m_connected = true;
};

} // namespace

WorkerServer::WorkerServer(TextToSpeechEngine &engine, WorkerChannel &channel)
    : m_engine(engine)
    , m_channel(channel)
{
}

void WorkerServer::run()
{
    for (;;) {
        WorkerChannel::Kind kind{};
        QByteArray payload;
        if (m_channel.receive(kind, payload) != WorkerChannel::Received)
            return;
        // A Stop that came after its text had ended asks for nothing.
        if (kind == WorkerChannel::Synthesize && !synthesize(payload))
            return;
    }
}

bool WorkerServer::synthesize(const QByteArray &request)
{
    QString text;
    SynthesisSettings settings;
    if (!WorkerMessages::readRequest(request, text, settings))
        return false;
    ChannelOutput output(m_channel);
    QString error;
    try {
        m_engine.synthesize(SpeechText(text), settings, output);
    } catch (const LecternError &e) {
        error = e.message();
    }
    return output.isConnected() && m_channel.send(WorkerChannel::Done, WorkerMessages::done(error));
}
