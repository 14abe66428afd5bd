#pragma once

#include "spobjecttoken.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <deque>
#include <memory>

class SynthesisJob;

// The one thread that runs espeak-ng, which is process-wide and not thread-safe.
// Every voice shares it: jobs run one after the other, in the order they came.
// Its lifetime follows the voices that hold it.
class SynthesisThread : public QThread
{
    Q_OBJECT

public:
    // The running thread, started on first use. Throws LecternError when the engine
    // cannot start.
    static std::shared_ptr<SynthesisThread> acquire();
    // Starts the engine and lists its voices, on the calling thread, so that the first
    // acquire() finds them ready; at most once per process.
    static void prepareEngine();

    ~SynthesisThread() override;

    // The engine's sample rate.
    int sampleRate() const { return m_sampleRate; }
    // One token for each installed voice.
    const SpObjectTokens &voices() const { return m_voices; }

    void submit(const std::shared_ptr<SynthesisJob> &job);

protected:
    void run() override;

private:
    SynthesisThread();
    void initialize();

    QMutex m_mutex;
    QWaitCondition m_jobAdded;
    std::deque<std::shared_ptr<SynthesisJob>> m_jobs;
    std::shared_ptr<SynthesisJob> m_running;
    bool m_quit = false;
    int m_sampleRate = 0;
    SpObjectTokens m_voices;
};
