#pragma once

#include <QMutex>
#include <QString>
#include <memory>
#include <sys/types.h>

class SpeechText;
class SynthesisOutput;
class WorkerChannel;
struct SynthesisSettings;

// An engine's texts synthesised in a worker process of our own, so that a text that
// crashes the engine library costs that text, not the program. The worker starts on the
// first text and again after it stopped; its audio and events come back as it makes
// them. One text at a time.
class SynthesisWorker
{
public:
    // `engine` names the engine the worker runs ("espeak-ng", "flite").
    explicit SynthesisWorker(const QString &engine);
    ~SynthesisWorker();
    SynthesisWorker(const SynthesisWorker &) = delete;
    SynthesisWorker &operator=(const SynthesisWorker &) = delete;

    // As TextToSpeechEngine::synthesize(). Throws LecternError when the worker cannot
    // start, or stopped or hung on the text (it is restarted for the next one).
    void synthesize(const SpeechText &text, const SynthesisSettings &settings, SynthesisOutput &output);

    // The worker program: beside the running program when installed, else in the build.
    static QString program();

private:
    void start();
    void stop();
    // Reads the worker's answer to a text up to its end.
    void receive(SynthesisOutput &output);
    [[noreturn]] void lost(const QString &what);

    QString m_engine;
    QMutex m_mutex;
    pid_t m_pid = -1;
    std::unique_ptr<WorkerChannel> m_channel;
};
