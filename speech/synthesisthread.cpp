/*
 * Starts espeak-ng once per process, turns its voice list into tokens, and runs SynthesisJobs one
 * at a time on a single thread. acquire hands out one shared thread while any holder keeps it,
 * copying the engine's start results before the thread runs. submit queues a job under the mutex
 * and wakes the thread; run takes jobs in order and runs each outside the lock. The destructor
 * cancels queued and running jobs, tells the loop to quit and waits for it.
 */
#include "synthesisthread.h"

#include "lecternerror.h"
#include "synthesisjob.h"

#include <espeak-ng/speak_lib.h>
#include <algorithm>
#include <mutex>

namespace {

// "en-us" -> "en-US", "cmn-latn-pinyin" -> "cmn-Latn-pinyin", "chr-US-Qaaa-x-west" ->
// "chr-Qaaa-US-x-west": BCP 47's letter case (region upper case, script title case, the
// rest lower case) and order (the script straight after the language).
QString bcp47(const QByteArray &language)
{
    QStringList subtags = QString::fromLatin1(language).toLower().split(QLatin1Char('-'));
    // Only subtags after the language and before a private-use "x" change: two letters become
    // upper case, and four letters become title case and move to the second place.
    for (qsizetype i = 1; i < subtags.size() && subtags[i] != QLatin1String("x"); ++i) {
        QString &subtag = subtags[i];
        if (subtag.size() == 2) {
            subtag = subtag.toUpper();
        } else if (subtag.size() == 4 && std::all_of(subtag.cbegin(), subtag.cend(), [](QChar c) { return c.isLetter(); })) {
            subtag[0] = subtag[0].toUpper();
            subtags.move(i, 1);
        }
    }
    return subtags.join(QLatin1Char('-'));
}

QString ageName(int age)
{
    // Age 0 counts as Adult, as does 20 to 64; for example 10 gives Child, 15 Teen and 70 Senior.
    if (age == 0)
        return QStringLiteral("Adult");
    if (age < 13)
        return QStringLiteral("Child");
    if (age < 20)
        return QStringLiteral("Teen");
    if (age >= 65)
        return QStringLiteral("Senior");
    return QStringLiteral("Adult");
}

SpObjectTokenPtr tokenFor(const espeak_VOICE &voice)
{
    const QString vendor = QStringLiteral("eSpeak NG");
    const QString description = vendor + QLatin1Char(' ') + QString::fromUtf8(voice.name).replace(QLatin1Char('_'), QLatin1Char(' '));
    // languages: a priority byte, then the language, repeated; the first is the main one.
    const QByteArray language(voice.languages ? voice.languages + 1 : "");
    const QString identifier = QString::fromUtf8(voice.identifier);
    // The token's Id is "espeak-ng:" plus the engine's identifier; gender 2 gives Female and any
    // other value Male.
    return std::make_shared<const SpObjectToken>(
        QStringLiteral("espeak-ng:") + identifier, description, description, vendor, ageName(voice.age),
        voice.gender == 2 ? QStringLiteral("Female") : QStringLiteral("Male"), bcp47(language), identifier);
}

// espeak-ng is initialised once per process and stays so: it does not start again
// cleanly after espeak_Terminate.
struct EngineStart
{
    int sampleRate = 0;
    SpObjectTokens voices;
    QString error;
};

const EngineStart &startEngine()
{
    static EngineStart start;
    static std::once_flag once;
    std::call_once(once, [] {
        // espeak_Initialize returns the sample rate, or a value of 0 or less on failure.
        // Synchronous output brings audio through the callback. The phoneme flag enables the
        // phoneme events the jobs translate, and DONT_EXIT keeps a data error from ending the
        // process.
        const int result = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr,
                                             espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
        if (result <= 0) {
            start.error = QStringLiteral("The speech engine espeak-ng could not start: its voice data is missing or damaged");
            return;
        }
        start.sampleRate = result;
        // The list is null-terminated.
        for (const espeak_VOICE *const *voice = espeak_ListVoices(nullptr); voice && *voice; ++voice)
            start.voices.append(tokenFor(**voice));
    });
    return start;
}

// A weak pointer, so the thread is reused only while some holder keeps it; after the last one lets
// go, the next acquire starts a new thread on the already started engine.
std::weak_ptr<SynthesisThread> s_instance;
QMutex s_instanceMutex;

} // namespace

std::shared_ptr<SynthesisThread> SynthesisThread::acquire()
{
    QMutexLocker locker(&s_instanceMutex);
    if (std::shared_ptr<SynthesisThread> running = s_instance.lock())
        return running;
    // Plain new because the constructor is private; if initialize throws, the thread was never
    // started and nothing is stored.
    std::shared_ptr<SynthesisThread> thread(new SynthesisThread);
    thread->initialize();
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
    // Waits outside the lock, since the run loop must take the mutex to see m_quit.
    wait();
}

void SynthesisThread::prepareEngine()
{
    startEngine();
}

void SynthesisThread::initialize()
{
    // Runs before the thread starts, so the engine is never used from two threads at once.
    const EngineStart &start = startEngine();
    if (!start.error.isEmpty())
        throw LecternError(start.error);
    m_sampleRate = start.sampleRate;
    m_voices = start.voices;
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
            // Cleared under the lock, so the destructor cancels only a job that is really in
            // progress.
            m_running.reset();
            while (m_jobs.empty() && !m_quit)
                m_jobAdded.wait(&m_mutex);
            // Quitting wins over queued jobs, which the destructor has already cancelled.
            if (m_quit)
                return;
            m_running = m_jobs.front();
            m_jobs.pop_front();
        }
        // Runs outside the lock so submit and cancel are not blocked during synthesis; m_running
        // keeps the job alive meanwhile.
        m_running->run(m_sampleRate);
    }
}
