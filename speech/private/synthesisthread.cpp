/*
 * Shares one synthesis thread among its holders and starts a new one after the last lets go.
 * submit() queues a job under the mutex and wakes the loop, which takes jobs front first and runs
 * each outside the lock. Destruction sets the quit flag, cancels the queued and running jobs,
 * wakes the loop and waits for it to return.
 */
#include "synthesisthread.h"

#include "synthesisjob.h"

namespace {

std::weak_ptr<SynthesisThread> s_instance;
QMutex s_instanceMutex;

} // namespace

std::shared_ptr<SynthesisThread> SynthesisThread::acquire()
{
    QMutexLocker locker(&s_instanceMutex);
    // A thread still held somewhere is reused; once its last holder drops it, the weak pointer
    // expires and the next call starts another.
    if (std::shared_ptr<SynthesisThread> running = s_instance.lock())
        return running;
    std::shared_ptr<SynthesisThread> thread(new SynthesisThread);
    thread->start();
    s_instance = thread;
    return thread;
}

SynthesisThread::SynthesisThread()
{
    setObjectName(QStringLiteral("Speech synthesis"));
}

SynthesisThread::~SynthesisThread()
{
    {
        QMutexLocker locker(&m_mutex);
        m_quit = true;
        for (const auto &job : m_jobs)
            job->cancel();
        if (m_running)
            m_running->cancel();
        m_jobAdded.wakeAll();
    }
    wait();
}

void SynthesisThread::submit(const std::shared_ptr<SynthesisJob> &job)
{
    QMutexLocker locker(&m_mutex);
    m_jobs.push_back(job);
    m_jobAdded.wakeOne();
}

void SynthesisThread::run()
{
    for (;;) {
        {
            QMutexLocker locker(&m_mutex);
            m_running.reset();
            while (m_jobs.empty() && !m_quit)
                m_jobAdded.wait(&m_mutex);
            // Quit is checked before the queue, so jobs still queued at that point are never run.
            if (m_quit)
                return;
            m_running = m_jobs.front();
            m_jobs.pop_front();
        }
        m_running->run();
    }
}
