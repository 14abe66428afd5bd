#pragma once

#include <QByteArray>

class TextToSpeechEngine;
class WorkerChannel;

// The worker's side: synthesises each text it is sent with its engine and sends back the
// audio and events as they come, until a Stop or the text's end, then Done.
class WorkerServer
{
public:
    WorkerServer(TextToSpeechEngine &engine, WorkerChannel &channel);

    // Serves texts until the other end goes away.
    void run();

private:
    // False when the other end has gone.
    bool synthesize(const QByteArray &request);

    TextToSpeechEngine &m_engine;
    WorkerChannel &m_channel;
};
