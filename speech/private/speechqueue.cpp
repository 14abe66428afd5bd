/*
 * Plays queued utterances through one audio output and raises their events when their audio is
 * heard. speak() submits a PlaybackStream to the synthesis thread and queues it. A 5 ms timer and
 * the stream's data notifier run tick(), which feeds the current utterance into the sink as room
 * allows, turns its events into Due entries at timeline positions, and raises each once the played
 * clock passes it. Skips, stops and output failures end utterances early and raise the end events
 * still owed.
 */
#include "speechqueue.h"

#include "phoneset.h"
#include "speechenums.h"
#include "synthesisthread.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <utility>

// Debug output of this category times the audio path (the speech benchmark reads it).
Q_LOGGING_CATEGORY(lcSpeech, "lectern.speech", QtWarningMsg)

namespace {

// How often the queue feeds the sink and raises the events whose audio was played.
constexpr int TickMilliseconds = 5;
constexpr int LevelMilliseconds = 20;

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

SpeechQueue::SpeechQueue(std::shared_ptr<SynthesisThread> thread, QObject *parent)
    : SpeechService(parent)
    , m_thread(std::move(thread))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(TickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &SpeechQueue::tick);
    connect(&m_output, &AudioOutput::failed, this, &SpeechQueue::outputFailed);
}

SpeechQueue::~SpeechQueue()
{
    // Released first so no stream left on the synthesis thread calls back into this object.
    if (m_current)
        release(*m_current);
    std::for_each(m_queue.begin(), m_queue.end(), release);
    m_timer.stop();
    QCoreApplication::removePostedEvents(this);
    m_output.disconnect(this);
}

void SpeechQueue::speak(int streamNumber, TextToSpeechEngine &engine, const QString &text,
                        const SynthesisSettings &settings)
{
    Utterance utterance;
    utterance.streamNumber = streamNumber;
    utterance.stream = std::make_shared<PlaybackStream>(engine, text, settings);
    // When no sink is open, one is opened at this stream's rate, so room() and handed() have a
    // live sink.
    openOutput(utterance.stream->sampleRate());
    // Called on the synthesis thread when audio arrives, so that playback starts at once.
    utterance.stream->setDataNotifier([this] { QMetaObject::invokeMethod(this, &SpeechQueue::tick, Qt::QueuedConnection); });
    m_thread->submit(utterance.stream);
    m_queue.push_back(std::move(utterance));
    // Holds every stream still owed a done() signal, started or not.
    m_unfinished.append(streamNumber);
    // Events are raised from the event loop, never from inside Speak.
    feed();
    updateTimer();
}

bool SpeechQueue::isBusy() const
{
    return m_current || !m_queue.empty();
}

void SpeechQueue::pause()
{
    m_paused = true;
    m_output.suspend();
    updateTimer();
}

void SpeechQueue::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    m_output.resume();
    feed();
    updateTimer();
}

int SpeechQueue::skipSentences(int count)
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
    // Pending skips stack: skipping 2 and then 3 before the first resolves targets five sentences
    // past the one heard; before any is heard, counting starts at 0.
    const int from = current.skipTarget >= 0 ? current.skipTarget : std::max(current.sentenceHeard, 0);
    current.skipTarget = from + count;
    resolveSkip();
    feed();
    updateTimer();
    return count;
}

void SpeechQueue::openOutput(int sampleRate)
{
    if (m_output.isOpen())
        return;
    m_output.open(sampleRate);
    // A new sink's clock starts from zero, so the high-water mark of played() does too.
    m_lastPlayed = 0;
    if (m_paused)
        m_output.suspend();
}

void SpeechQueue::outputFailed(const QString &message)
{
    // Cleared so that the next openOutput() leaves its sink running.
    m_paused = false;
    endAll();
    emit playbackFailed(message);
}

void SpeechQueue::tick()
{
    feed();
    dispatch();
    updateTimer();
}

void SpeechQueue::feed()
{
    if (m_paused || !m_output.isOpen())
        return;
    if (!m_current)
        promoteNext();
    while (m_current) {
        if (m_current->skipTarget >= 0) {
            if (!resolveSkip())
                break;
            continue;
        }
        if (!feedUtterance())
            break;
    }
    if (!m_current && !m_due.empty())
        m_output.padWithSilence();
}

bool SpeechQueue::feedUtterance()
{
    Utterance &utterance = *m_current;
    const int sampleRate = utterance.stream->sampleRate();
    const qint64 room = m_output.room(sampleRate);
    // Sized to the room in source samples, so take() never gives more than the sink accepts now.
    QList<qint16> samples(room);
    QList<SpeechEvent> events;
    const qint64 before = utterance.stream->position();
    const qsizetype count = room > 0 ? utterance.stream->take(samples.data(), room, events) : 0;
    const bool ended = utterance.stream->atEnd();
    // A text that ends with no audio still gets its Start, so every End has a Start before it.
    if (!utterance.started && (count > 0 || ended)) {
        utterance.started = true;
        qCDebug(lcSpeech) << "first audio handed to the sink, stream" << utterance.streamNumber;
        schedule({m_output.handed(), Due::Start, utterance.streamNumber});
        m_levelSum = 0;
        m_levelCount = 0;
        m_levelStart = m_output.handed();
    }
    for (const SpeechEvent &event : std::as_const(events)) {
        // Events are placed from the first sample of this take, scaled to the sink rate: 1100
        // samples in at 22050 Hz on a 44100 Hz sink lands 2200 frames after what was handed
        // before.
        const qint64 offset = std::max<qint64>(0, event.sample - before) * m_output.rate() / sampleRate;
        Due due{m_output.handed() + offset, Due::Event, utterance.streamNumber, event};
        if (event.type == SpeechEvent::Sentence) {
            // Sentences are numbered in the order handed, which maps a heard sentence back to the
            // stream's sentence index; the stream is kept so the length can be asked when raised.
            due.sentenceIndex = utterance.sentencesScheduled++;
            due.stream = utterance.stream;
        }
        schedule(std::move(due));
    }
    if (count > 0) {
        m_output.write(samples.data(), count, sampleRate);
        if (wants(SVEAudioLevel))
            measureLevels(samples.constData(), count, sampleRate);
    }
    // Not at the end: the sink is full or the stream has nothing more yet, so feeding waits for
    // the next tick.
    if (!ended)
        return false;
    finishUtterance();
    return true;
}

void SpeechQueue::measureLevels(const qint16 *samples, qsizetype count, int sampleRate)
{
    // Example: 20 ms at 22050 Hz is a block of 441 samples; each full block schedules one level at
    // its start on the sink's timeline, and a partial block carries into the next write.
    const int block = sampleRate * LevelMilliseconds / 1000;
    for (qsizetype i = 0; i < count; ++i) {
        m_levelSum += double(samples[i]) * samples[i];
        if (++m_levelCount == block) {
            Due due{m_levelStart, Due::Level, m_current->streamNumber};
            due.level = levelOf(m_levelSum / block);
            schedule(std::move(due));
            m_levelStart += qint64(block) * m_output.rate() / sampleRate;
            m_levelSum = 0;
            m_levelCount = 0;
        }
    }
}

void SpeechQueue::dispatch()
{
    if (m_paused || !m_output.isOpen() || m_due.empty())
        return;
    // Kept as a high-water mark, so a lower reading never holds back entries already passed.
    m_lastPlayed = std::max(m_lastPlayed, m_output.played());
    const qint64 played = m_lastPlayed;
    // Due once the clock has passed the event's first sample, so that nothing is
    // raised before its audio starts to play.
    while (!m_paused && !m_due.empty() && m_due.front().at < played) {
        const Due due = std::move(m_due.front());
        m_due.pop_front();
        if (due.kind == Due::Event && due.event.type == SpeechEvent::Word)
            qCDebug(lcSpeech, "word played %lld us ago", (played - due.at) * 1000000 / m_output.rate());
        raise(due);
    }
}

void SpeechQueue::raise(const Due &due)
{
    const int stream = due.streamNumber;
    switch (due.kind) {
    case Due::Start:
        // Streams whose Start was raised; only these get EndStream from endAll() and skips.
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
        // Only the current utterance records what was heard, so a late event of an ended stream
        // leaves the next one's skip base alone.
        if (m_current && m_current->streamNumber == stream)
            m_current->sentenceHeard = due.sentenceIndex;
        if (wants(SVESentenceBoundary))
            emit Sentence(stream, event.position,
                          event.length > 0 ? event.length : due.stream->sentenceLength(event.position));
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

void SpeechQueue::schedule(Due due)
{
    // Sorted by position and, at equal positions, by scheduling order, so a Start is raised before
    // an event at the same frame.
    const auto place = std::upper_bound(m_due.begin(), m_due.end(), due.at,
                                        [](qint64 at, const Due &queued) { return at < queued.at; });
    m_due.insert(place, std::move(due));
}

void SpeechQueue::finishUtterance()
{
    schedule({m_output.handed(), Due::End, m_current->streamNumber});
    QString error;
    // Only the error is wanted: a stream at its end has finished.
    m_current->stream->isFinished(&error);
    m_current.reset();
    promoteNext();
    // What was synthesised has been played; the user learns why the rest is missing.
    if (!error.isEmpty())
        emit playbackFailed(error);
}

bool SpeechQueue::resolveSkip()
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
        // Its pending entries go unraised; only EndStream, if its Start was raised, and done
        // follow.
        endSkippedPast(skipped);
        if (!m_current) {
            endAll();
            return true;
        }
        m_current->skipTarget = remaining;
    }
    return true;
}

void SpeechQueue::endSkippedPast(const Utterance &utterance)
{
    const int stream = utterance.streamNumber;
    m_due.erase(std::remove_if(m_due.begin(), m_due.end(), [stream](const Due &due) { return due.streamNumber == stream; }),
                m_due.end());
    m_unfinished.removeOne(stream);
    if (m_open.removeOne(stream) && wants(SVEEndInputStream))
        emit EndStream(stream);
    emit done(stream);
}

int SpeechQueue::stopAll()
{
    int skipped = 0;
    if (m_current)
        skipped = std::max(0, m_current->stream->sentenceCount() - 1 - std::max(m_current->sentenceHeard, 0));
    endAll();
    return skipped;
}

// The synthesis thread may still hold a stream after it left this voice: once released,
// the stream never calls back into a voice that may be gone by the time it finishes.
void SpeechQueue::release(const Utterance &utterance)
{
    utterance.stream->setDataNotifier({});
    utterance.stream->cancel();
}

void SpeechQueue::endAll()
{
    if (m_current)
        release(*m_current);
    std::for_each(m_queue.begin(), m_queue.end(), release);
    m_current.reset();
    m_queue.clear();
    // Pending entries are dropped unraised, and closing the output silences the sink at once.
    m_due.clear();
    m_output.close();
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

void SpeechQueue::promoteNext()
{
    if (m_queue.empty())
        return;
    m_current = std::make_unique<Utterance>(std::move(m_queue.front()));
    m_queue.pop_front();
}

void SpeechQueue::updateTimer()
{
    // Runs while anything is left to feed or dispatch and the voice is not paused.
    const bool busy = !m_paused && (m_current || !m_queue.empty() || !m_due.empty());
    if (busy && !m_timer.isActive())
        m_timer.start();
    else if (!busy && m_timer.isActive())
        m_timer.stop();
}
