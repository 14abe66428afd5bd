#include "speechengine.h"

#include "filerenderjob.h"
#include "lecternerror.h"
#include "phoneset.h"
#include "resampler.h"
#include "spfilestream.h"
#include "spvoice.h"
#include "synthesisthread.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QSemaphore>
#include <algorithm>
#include <cmath>
#include <utility>

// Debug output of this category times the audio path (the speech benchmark reads it).
Q_LOGGING_CATEGORY(lcSpeech, "lectern.speech", QtWarningMsg)

namespace {

// How often the queue feeds the sink and raises the events whose audio was played.
constexpr int TickMilliseconds = 5;
// Audio handed to the sink ahead of playback: small, so that events, pause and skip
// follow the audio closely.
constexpr int SinkBufferMilliseconds = 100;
constexpr int LevelMilliseconds = 20;
constexpr int WaveRate = 44100;

// 0..100 over -60..0 dBFS; 0 for silence.
int levelOf(double meanSquare)
{
    const double rms = std::sqrt(meanSquare);
    if (rms < 33)
        return 0;
    const double decibels = 20 * std::log10(rms / 32768.0);
    return qBound(0, int(std::lround((decibels + 60) * 100 / 60)), 100);
}

} // namespace

SpeechEngine::SpeechEngine(QObject *parent)
    : QObject(parent)
    , m_thread(SynthesisThread::acquire())
    , m_engineRate(m_thread->sampleRate())
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(TickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &SpeechEngine::tick);
}

SpeechEngine::~SpeechEngine()
{
    if (m_current)
        release(*m_current);
    std::for_each(m_queue.begin(), m_queue.end(), release);
    m_timer.stop();
    // The sink runs the event loop while it closes: nothing may reach this voice by then.
    QCoreApplication::removePostedEvents(this);
    m_sinkInput = nullptr;
    if (m_sink)
        m_sink->disconnect(this);
    m_sink.reset();
}

const SpObjectTokens &SpeechEngine::voices() const
{
    return m_thread->voices();
}

void SpeechEngine::speak(int streamNumber, const QString &text, const SynthesisJob::Settings &settings)
{
    ensureSink();
    Utterance utterance;
    utterance.streamNumber = streamNumber;
    utterance.stream = std::make_shared<PlaybackStream>(text, settings);
    // Called on the synthesis thread when audio arrives, so that playback starts at once.
    utterance.stream->setDataNotifier([this] { QMetaObject::invokeMethod(this, &SpeechEngine::tick, Qt::QueuedConnection); });
    m_thread->submit(utterance.stream);
    m_queue.push_back(std::move(utterance));
    m_unfinished.append(streamNumber);
    // Events are raised from the event loop, never from inside Speak.
    feed();
    updateTimer();
}

void SpeechEngine::waitUntilSpoken(int streamNumber)
{
    if (!m_unfinished.contains(streamNumber))
        return;
    QEventLoop loop;
    connect(this, &SpeechEngine::done, &loop, [&loop, streamNumber](int finished) {
        if (finished == streamNumber)
            loop.quit();
    });
    // User input goes on, so that a paused voice can be resumed or stopped.
    loop.exec();
}

void SpeechEngine::render(int streamNumber, const QString &text, const SynthesisJob::Settings &settings,
                          double gain, SpFileStream *stream)
{
    auto job = std::make_shared<FileRenderJob>(text, settings, gain, stream, m_engineRate, WaveRate);
    auto finished = std::make_shared<QSemaphore>();
    QEventLoop loop;
    // The window keeps repainting while the engine renders; user input waits until the end.
    job->setNotifiers(
        [this, streamNumber](int percent) {
            QMetaObject::invokeMethod(this, [this, streamNumber, percent] { emit RenderProgress(streamNumber, percent); },
                                      Qt::QueuedConnection);
        },
        [&loop, finished] {
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            finished->release();
        });
    m_thread->submit(job);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished->tryAcquire()) {
        // Either the job is just reporting its end, or the program is quitting, which ends
        // every event loop: a job still running stops here and fails. Either way it is over
        // before the loop it reports to is gone.
        job->cancel();
        finished->acquire();
    }
    if (const QString error = job->error(); !error.isEmpty())
        throw LecternError(error);
}

void SpeechEngine::pause()
{
    m_paused = true;
    if (m_sinkInput && m_sink->state() != QAudio::SuspendedState)
        m_sink->suspend();
    updateTimer();
}

void SpeechEngine::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    if (m_sinkInput && m_sink->state() == QAudio::SuspendedState)
        m_sink->resume();
    feed();
    updateTimer();
}

int SpeechEngine::skipSentences(int count)
{
    if (count <= 0)
        return 0;
    if (!m_current)
        promoteNext();
    if (!m_current)
        return 0;
    // Every sentence holds a character at least: a count past them all ends everything now.
    qint64 characters = m_current->stream->text().size();
    for (const Utterance &queued : m_queue)
        characters += queued.stream->text().size();
    if (count > characters)
        return stopAll();

    Utterance &current = *m_current;
    const int from = current.skipTarget >= 0 ? current.skipTarget : std::max(current.sentenceHeard, 0);
    current.skipTarget = from + count;
    resolveSkip();
    feed();
    updateTimer();
    return count;
}

void SpeechEngine::ensureSink()
{
    if (!m_sink) {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            throw LecternError(QStringLiteral("No audio output device is available"));
        m_resampler.reset();
        QAudioFormat format;
        format.setSampleRate(m_engineRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format)) {
            format = device.preferredFormat();
            format.setSampleFormat(QAudioFormat::Int16);
            m_resampler = std::make_unique<Resampler>(m_engineRate, format.sampleRate());
        }
        m_format = format;
        m_sink = std::make_unique<QAudioSink>(device, format);
        // Queued: the sink must not be released inside its own signal.
        connect(m_sink.get(), &QAudioSink::stateChanged, this, &SpeechEngine::checkSink, Qt::QueuedConnection);
    }
    if (!m_sinkInput)
        startSink();
}

void SpeechEngine::startSink()
{
    // Asked for again at every start: Qt's PulseAudio sink keeps what the server granted
    // as its next request, and the server grants a little less than asked each time, so
    // after some Stops the buffer would shrink to nothing and the voice break up.
    m_sink->setBufferSize(m_format.bytesForDuration(SinkBufferMilliseconds * 1000));
    m_sinkInput = m_sink->start();
    if (!m_sinkInput || m_sink->error() != QAudio::NoError) {
        m_sinkInput = nullptr;
        throw LecternError(QStringLiteral("The audio output could not be opened"));
    }
    m_handed = 0;
    m_lastPlayed = 0;
    if (m_paused)
        m_sink->suspend();
}

void SpeechEngine::checkSink()
{
    // A sink that stops on its own has lost its device or its sound server.
    if (!m_sinkInput || m_sink->state() != QAudio::StoppedState || m_sink->error() == QAudio::NoError)
        return;
    const QString reason = m_sink->error() == QAudio::OpenError
        ? QStringLiteral("the audio device could not be opened")
        : QStringLiteral("the sound server or the audio device went away");
    m_paused = false;
    endAll();
    // The next Speak opens a new sink on whatever device is the default by then.
    m_sink.reset();
    emit playbackFailed(QStringLiteral("Speech stopped: %1.").arg(reason));
}

void SpeechEngine::tick()
{
    feed();
    dispatch();
    updateTimer();
}

void SpeechEngine::feed()
{
    if (m_paused || !m_sinkInput)
        return;
    if (!m_current)
        promoteNext();
    while (m_current) {
        if (m_current->skipTarget >= 0) {
            if (!resolveSkip())
                break;
            continue;
        }
        qint64 room = m_sink->bytesFree() / m_format.bytesPerFrame();
        if (m_resampler) // leave the resampler room for rounding
            room = std::max<qint64>(0, room * m_engineRate / m_format.sampleRate() - 32);
        if (!feedUtterance(room))
            break;
    }
    if (!m_current && !m_due.empty())
        padWithSilence();
}

bool SpeechEngine::feedUtterance(qint64 room)
{
    Utterance &utterance = *m_current;
    QList<qint16> samples(room);
    QList<SpeechEvent> events;
    const qint64 before = utterance.stream->position();
    const qsizetype count = room > 0 ? utterance.stream->take(samples.data(), room, events) : 0;
    const bool ended = utterance.stream->atEnd();
    if (!utterance.started && (count > 0 || ended)) {
        utterance.started = true;
        qCDebug(lcSpeech) << "first audio handed to the sink, stream" << utterance.streamNumber;
        schedule({m_handed, Due::Start, utterance.streamNumber});
        m_levelSum = 0;
        m_levelCount = 0;
        m_levelStart = m_handed;
    }
    for (const SpeechEvent &event : std::as_const(events)) {
        Due due{m_handed + std::max<qint64>(0, event.sample - before), Due::Event, utterance.streamNumber, event};
        if (event.type == SpeechEvent::Sentence) {
            due.sentenceIndex = utterance.sentencesScheduled++;
            due.stream = utterance.stream;
        }
        schedule(std::move(due));
    }
    if (count > 0)
        play(samples.data(), count);
    if (!ended)
        return false;
    finishUtterance();
    return true;
}

void SpeechEngine::play(qint16 *samples, qsizetype count)
{
    if (m_gain < 1) {
        for (qsizetype i = 0; i < count; ++i)
            samples[i] = qint16(std::lround(samples[i] * m_gain));
    }
    if (wants(SVEAudioLevel))
        measureLevels(samples, count);

    QList<qint16> converted;
    if (m_resampler)
        m_resampler->process(samples, count, converted);
    else
        converted = QList<qint16>(samples, samples + count);
    const int channels = m_format.channelCount();
    QByteArray bytes(converted.size() * channels * qsizetype(sizeof(qint16)), Qt::Uninitialized);
    auto *out = reinterpret_cast<qint16 *>(bytes.data());
    for (const qint16 sample : std::as_const(converted))
        out = std::fill_n(out, channels, sample);
    // The room was measured before: all of it fits, but keep the clock true if not.
    const qint64 written = std::max<qint64>(0, m_sinkInput->write(bytes));
    m_handed += written == bytes.size() ? count : count * written / std::max<qsizetype>(1, bytes.size());
}

void SpeechEngine::measureLevels(const qint16 *samples, qsizetype count)
{
    const int block = m_engineRate * LevelMilliseconds / 1000;
    for (qsizetype i = 0; i < count; ++i) {
        m_levelSum += double(samples[i]) * samples[i];
        if (++m_levelCount == block) {
            Due due{m_levelStart, Due::Level, m_current->streamNumber};
            due.level = levelOf(m_levelSum / block);
            schedule(std::move(due));
            m_levelStart += block;
            m_levelSum = 0;
            m_levelCount = 0;
        }
    }
}

void SpeechEngine::padWithSilence()
{
    // The End of the last text lies at the very end of what was handed over, and the
    // sink holds back its first buffer-full before playing: silence after the audio lets
    // the clock pass it. The last audio may have filled the sink, leaving no room for
    // silence at that moment, so the sink is topped up on every tick until everything
    // due has been raised.
    const qsizetype frameBytes = m_format.bytesPerFrame();
    const qsizetype bytes = std::min(m_sink->bufferSize(), m_sink->bytesFree()) / frameBytes * frameBytes;
    if (bytes <= 0)
        return;
    const qint64 written = m_sinkInput->write(QByteArray(bytes, 0));
    m_handed += std::max<qint64>(0, written) / frameBytes * m_engineRate / m_format.sampleRate();
}

qint64 SpeechEngine::playedSamples() const
{
    // The sink's clock, never ahead of what the sound server has taken from the sink.
    const qint64 byClock = m_sink->processedUSecs() * m_engineRate / 1000000;
    const qint64 buffered = (m_sink->bufferSize() - m_sink->bytesFree()) / m_format.bytesPerFrame()
                            * m_engineRate / m_format.sampleRate();
    return std::min(byClock, m_handed - buffered);
}

void SpeechEngine::dispatch()
{
    if (m_paused || !m_sinkInput || m_due.empty())
        return;
    m_lastPlayed = std::max(m_lastPlayed, playedSamples());
    const qint64 played = m_lastPlayed;
    // Due once the clock has passed the event's first sample, so that nothing is
    // raised before its audio starts to play.
    while (!m_paused && !m_due.empty() && m_due.front().at < played) {
        const Due due = std::move(m_due.front());
        m_due.pop_front();
        if (due.kind == Due::Event && due.event.type == SpeechEvent::Word)
            qCDebug(lcSpeech, "word played %lld us ago", (played - due.at) * 1000000 / m_engineRate);
        raise(due);
    }
}

void SpeechEngine::raise(const Due &due)
{
    const int stream = due.streamNumber;
    switch (due.kind) {
    case Due::Start:
        m_open.append(stream);
        if (wants(SVEStartInputStream))
            emit StartStream(stream);
        return;
    case Due::End:
        m_open.removeOne(stream);
        m_unfinished.removeOne(stream);
        if (wants(SVEEndInputStream))
            emit EndStream(stream);
        emit done(stream);
        return;
    case Due::Level:
        if (wants(SVEAudioLevel))
            emit AudioLevel(stream, due.level);
        return;
    case Due::Event:
        break;
    }
    const SpeechEvent &event = due.event;
    switch (event.type) {
    case SpeechEvent::Sentence:
        if (m_current && m_current->streamNumber == stream)
            m_current->sentenceHeard = due.sentenceIndex;
        if (wants(SVESentenceBoundary))
            emit Sentence(stream, event.position, due.stream->sentenceLength(event.position));
        return;
    case SpeechEvent::Word:
        if (wants(SVEWordBoundary))
            emit Word(stream, event.position, event.length);
        return;
    case SpeechEvent::Phoneme:
        if (wants(SVEPhoneme))
            emit Phoneme(stream, event.duration, event.nextPhone, event.phone);
        if (wants(SVEViseme))
            emit Viseme(stream, event.duration, PhoneSet::visemeFromPhone(event.nextPhone),
                        PhoneSet::visemeFromPhone(event.phone));
        return;
    }
}

void SpeechEngine::schedule(Due due)
{
    const auto place = std::upper_bound(m_due.begin(), m_due.end(), due.at,
                                        [](qint64 at, const Due &queued) { return at < queued.at; });
    m_due.insert(place, std::move(due));
}

void SpeechEngine::finishUtterance()
{
    schedule({m_handed, Due::End, m_current->streamNumber});
    QString error;
    m_current->stream->isFinished(&error);
    m_current.reset();
    promoteNext();
    // What was synthesised has been played; the user learns why the rest is missing.
    if (!error.isEmpty())
        emit playbackFailed(error);
}

bool SpeechEngine::resolveSkip()
{
    while (m_current && m_current->skipTarget >= 0) {
        Utterance &current = *m_current;
        if (current.skipTarget < current.stream->sentenceCount()) {
            current.stream->seekToSentence(current.skipTarget);
            // Unless the sentence had already gone to the sink, its event comes next.
            current.sentencesScheduled = std::max(current.sentencesScheduled, current.skipTarget);
            current.skipTarget = -1;
            return true;
        }
        if (!current.stream->isFinished()) {
            // The sentence is not synthesised yet: let the engine run on to it.
            current.stream->discardAll();
            return false;
        }
        // The skip runs on past this text, into the next one.
        const int remaining = current.skipTarget - current.stream->sentenceCount();
        const Utterance skipped = std::move(current);
        release(skipped);
        m_current.reset();
        promoteNext();
        endSkippedPast(skipped);
        if (!m_current) {
            endAll();
            return true;
        }
        m_current->skipTarget = remaining;
    }
    return true;
}

void SpeechEngine::endSkippedPast(const Utterance &utterance)
{
    const int stream = utterance.streamNumber;
    m_due.erase(std::remove_if(m_due.begin(), m_due.end(), [stream](const Due &due) { return due.streamNumber == stream; }),
                m_due.end());
    m_unfinished.removeOne(stream);
    if (m_open.removeOne(stream) && wants(SVEEndInputStream))
        emit EndStream(stream);
    emit done(stream);
}

int SpeechEngine::stopAll()
{
    int skipped = 0;
    if (m_current)
        skipped = std::max(0, m_current->stream->sentenceCount() - 1 - std::max(m_current->sentenceHeard, 0));
    endAll();
    return skipped;
}

// The synthesis thread may still hold a stream after it left this voice: once released,
// the stream never calls back into a voice that may be gone by the time it finishes.
void SpeechEngine::release(const Utterance &utterance)
{
    utterance.stream->setDataNotifier({});
    utterance.stream->cancel();
}

void SpeechEngine::endAll()
{
    if (m_current)
        release(*m_current);
    std::for_each(m_queue.begin(), m_queue.end(), release);
    m_current.reset();
    m_queue.clear();
    m_due.clear();
    if (std::exchange(m_sinkInput, nullptr)) {
        // Stopping drops what the sink still holds: the voice falls silent at once.
        m_sink->stop();
    }
    const QList<int> open = std::exchange(m_open, {});
    const QList<int> unfinished = std::exchange(m_unfinished, {});
    for (const int stream : open) {
        if (wants(SVEEndInputStream))
            emit EndStream(stream);
    }
    for (const int stream : unfinished)
        emit done(stream);
    updateTimer();
}

void SpeechEngine::promoteNext()
{
    if (m_queue.empty())
        return;
    m_current = std::make_unique<Utterance>(std::move(m_queue.front()));
    m_queue.pop_front();
}

void SpeechEngine::updateTimer()
{
    const bool busy = !m_paused && (m_current || !m_queue.empty() || !m_due.empty());
    if (busy && !m_timer.isActive())
        m_timer.start();
    else if (!busy && m_timer.isActive())
        m_timer.stop();
}
