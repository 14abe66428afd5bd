/*
 * Buffers one text's audio and events between two threads. The synthesis thread appends in
 * deliver() and blocks there while too far ahead; the playback thread drains with take() and can
 * drop audio up to a sentence start. One mutex guards every member, and the wait condition wakes
 * the producer whenever samples are taken or dropped, or on cancel. Positions count samples from
 * the start of the text, so recorded sentence starts map straight to buffer offsets.
 */
#include "playbackstream.h"

#include <algorithm>

namespace {

// The look-ahead: synthesis waits while the stream holds more than this many seconds
// of audio and the starts of the next few sentences (so that skipping a few sentences
// never waits for the engine). A sentence that never ends stops it at the hard limit.
constexpr int AheadSeconds = 4;
constexpr int AheadSentences = 4;
constexpr int HardLimitSeconds = 60;

} // namespace

PlaybackStream::PlaybackStream(TextToSpeechEngine &engine, const QString &text, const SynthesisSettings &settings)
    : SynthesisJob(engine, text, settings)
{
}

void PlaybackStream::setDataNotifier(std::function<void()> notifier)
{
    QMutexLocker locker(&m_mutex);
    m_notifier = std::move(notifier);
}

void PlaybackStream::cancel()
{
    SynthesisJob::cancel();
    QMutexLocker locker(&m_mutex);
    // Woken under the mutex so a producer blocked in deliver() sees the cancellation and returns
    // false.
    m_taken.wakeAll();
}

qsizetype PlaybackStream::take(qint16 *samples, qsizetype max, QList<SpeechEvent> &events)
{
    QMutexLocker locker(&m_mutex);
    const qsizetype count = std::min<qsizetype>(max, qsizetype(m_samples.size()));
    std::copy_n(m_samples.begin(), count, samples);
    m_samples.erase(m_samples.begin(), m_samples.begin() + count);
    m_position += count;
    // Events of audio up to the end of what is taken; at the end of synthesis, all.
    while (!m_events.empty() && (m_events.front().sample < m_position || (m_finished && m_samples.empty()))) {
        events.append(m_events.front());
        m_events.pop_front();
    }
    // Only taking frees room, so only then can a waiting producer go on.
    if (count > 0)
        m_taken.wakeAll();
    return count;
}

qint64 PlaybackStream::position() const
{
    QMutexLocker locker(&m_mutex);
    return m_position;
}

bool PlaybackStream::atEnd() const
{
    QMutexLocker locker(&m_mutex);
    return m_finished && m_samples.empty() && m_events.empty();
}

bool PlaybackStream::isFinished(QString *error) const
{
    QMutexLocker locker(&m_mutex);
    if (error)
        *error = m_error;
    return m_finished;
}

int PlaybackStream::sentenceCount() const
{
    QMutexLocker locker(&m_mutex);
    return int(m_sentences.size());
}

void PlaybackStream::seekToSentence(int index)
{
    QMutexLocker locker(&m_mutex);
    // A start already behind the play position drops no audio, since dropTo() clamps the count at
    // zero.
    dropTo(m_sentences.at(index).sample);
}

void PlaybackStream::discardAll()
{
    QMutexLocker locker(&m_mutex);
    dropTo(m_position + qint64(m_samples.size()));
    m_events.clear();
}

int PlaybackStream::sentenceLength(int position) const
{
    QMutexLocker locker(&m_mutex);
    const auto next = std::find_if(m_sentences.cbegin(), m_sentences.cend(),
                                   [position](const SentenceStart &start) { return start.position > position; });
    // Example: a sentence at 40 with the next start at 95 ends at 95; without a next start it ends
    // at the text's end once synthesis is over, else at the end of the last word so far.
    const int end = next != m_sentences.cend() ? next->position : m_finished ? text().size() : m_wordEnd;
    return std::max(0, text().trimmedEnd(position, end) - position);
}

bool PlaybackStream::deliver(const qint16 *samples, qsizetype count, QList<SpeechEvent> &events)
{
    QMutexLocker locker(&m_mutex);
    const bool wasEmpty = m_samples.empty();
    for (const SpeechEvent &event : std::as_const(events)) {
        if (event.type == SpeechEvent::Sentence)
            m_sentences.append({event.sample, event.position});
        else if (event.type == SpeechEvent::Word)
            m_wordEnd = event.position + event.length;
        m_events.push_back(event);
    }
    m_samples.insert(m_samples.end(), samples, samples + count);
    // The notifier fires only when the buffer goes from empty to filled, not for every block.
    if (wasEmpty && count > 0)
        notify();
    // The wait releases the mutex so take() and the seeks can run; the condition is rechecked
    // after each wake.
    while (tooFarAhead() && !isCancelled())
        m_taken.wait(&m_mutex);
    return !isCancelled();
}

void PlaybackStream::finish(const QString &error)
{
    QMutexLocker locker(&m_mutex);
    m_finished = true;
    m_error = error;
    notify();
}

bool PlaybackStream::tooFarAhead() const
{
    const qsizetype ahead = qsizetype(m_samples.size());
    if (ahead > qsizetype(HardLimitSeconds) * sampleRate())
        return true;
    // Waiting needs more than four seconds buffered and four sentence starts ahead; the
    // sixty-second cap stops one endless sentence from growing the buffer without bound.
    return ahead > qsizetype(AheadSeconds) * sampleRate() && sentencesAfter(m_position) >= AheadSentences;
}

int PlaybackStream::sentencesAfter(qint64 sample) const
{
    // upper_bound relies on the starts being kept in rising sample order and counts those strictly
    // after `sample`.
    const auto first = std::upper_bound(m_sentences.cbegin(), m_sentences.cend(), sample,
                                        [](qint64 at, const SentenceStart &start) { return at < start.sample; });
    return int(m_sentences.cend() - first);
}

void PlaybackStream::dropTo(qint64 sample)
{
    const qsizetype count = std::clamp<qint64>(sample - m_position, 0, qint64(m_samples.size()));
    m_samples.erase(m_samples.begin(), m_samples.begin() + count);
    m_position += count;
    while (!m_events.empty() && m_events.front().sample < sample)
        m_events.pop_front();
    m_taken.wakeAll();
}

void PlaybackStream::notify()
{
    if (m_notifier)
        m_notifier();
}
