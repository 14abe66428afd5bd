#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <deque>
#include <memory>

class SynthesisJob;

// The one thread the engines synthesise on: espeak-ng is process-wide and not
// thread-safe, and a reader speaks one text at a time. Every voice shares it: jobs
// run one after the other, in the order they came. Its lifetime follows the voices
// that hold it.
class SynthesisThread : public QThread
{
    Q_OBJECT

public:
    // The running thread, started on first use.
    static std::shared_ptr<SynthesisThread> acquire();

    ~SynthesisThread() override;

    void submit(const std::shared_ptr<SynthesisJob> &job);

protected:
    void run() override;

private:
    SynthesisThread();

    QMutex m_mutex;
    QWaitCondition m_jobAdded;
    std::deque<std::shared_ptr<SynthesisJob>> m_jobs;
    std::shared_ptr<SynthesisJob> m_running;
    bool m_quit = false;
};
