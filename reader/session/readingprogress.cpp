/*
 * Tracks a reading's progress. start() resets the position, and resets the measured speed only
 * when the rate changed. word() adds each short forward step between words, with the speaking time
 * between them, to that measurement. pause() and resume() bank the clock so spokenMs() leaves
 * pauses out. status() and msUntil() divide the characters left by the measured speed, or by the
 * rate's nominal speed until three seconds have been measured.
 */
#include "readingprogress.h"

#include <QtMath>

namespace {

// Letters and the space after them, in an average English word.
constexpr double CharactersPerWord = 6.0;
// Before this much speech the measured speed says little.
constexpr qint64 MeasuredAfterMs = 3000;
// From one word to the next further than this is a jump (Skip), not reading.
constexpr int LongestStep = 100;

} // namespace

void ReadingProgress::start(const TextSentences &sentences, int from, int end, int rate)
{
    m_sentences = sentences;
    m_running = true;
    m_from = from;
    m_end = end;
    m_position = from;
    // At an unchanged rate the speed measured in earlier readings carries over; a new rate makes
    // it meaningless.
    if (rate != m_rate) {
        m_measuredCharacters = 0;
        m_measuredMs = 0;
    }
    m_rate = rate;
    // -1 means no word heard yet, so the jump from `from` to the first word is never measured.
    m_lastWord = -1;
    m_spokenBeforePause = 0;
    m_clock.start();
}

void ReadingProgress::setSentences(const TextSentences &sentences)
{
    m_sentences = sentences;
}

void ReadingProgress::stop()
{
    m_running = false;
}

bool ReadingProgress::isRunning() const
{
    return m_running;
}

void ReadingProgress::pause()
{
    if (!m_clock.isValid())
        return;
    m_spokenBeforePause += m_clock.elapsed();
    m_clock.invalidate();
}

void ReadingProgress::resume()
{
    if (!m_clock.isValid())
        m_clock.start();
}

void ReadingProgress::sentence(int position)
{
    m_position = position;
}

void ReadingProgress::word(int position)
{
    const qint64 now = spokenMs();
    const int step = position - m_lastWord;
    // A backward step, or one over 100 characters (say 40 to 300), moves the position but adds
    // nothing to the measurement.
    if (m_lastWord >= 0 && step > 0 && step <= LongestStep) {
        m_measuredCharacters += step;
        m_measuredMs += now - m_lastWordMs;
    }
    m_lastWord = position;
    m_lastWordMs = now;
    m_position = position;
}

double ReadingProgress::charactersPerSecond() const
{
    if (m_measuredMs < MeasuredAfterMs || m_measuredCharacters == 0)
        return nominalCharactersPerSecond(m_rate);
    return m_measuredCharacters * 1000.0 / m_measuredMs;
}

qint64 ReadingProgress::spokenMs() const
{
    return m_spokenBeforePause + (m_clock.isValid() ? m_clock.elapsed() : 0);
}

qint64 ReadingProgress::msUntil(int position) const
{
    // A position already passed gives a negative time, clamped to 0.
    return qMax<qint64>(0, qint64((position - m_position) * 1000.0 / charactersPerSecond()));
}

QString ReadingProgress::status() const
{
    if (!m_running || m_sentences.count() == 0)
        return QString();
    const qint64 spoken = spokenMs();
    const qint64 left = msUntil(m_end);
    return tr("Sentence %1 of %2 · %3 spoken, about %4 left")
        .arg(m_sentences.indexAt(m_position) + 1)
        .arg(m_sentences.count())
        .arg(formatDuration(spoken), formatDuration(left));
}

QString ReadingProgress::formatDuration(qint64 ms)
{
    const qint64 seconds = ms / 1000;
    if (seconds < 3600)
        return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3").arg(seconds / 3600).arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

double ReadingProgress::nominalCharactersPerSecond(int rate)
{
    // Rate 0 gives 175 × 6 / 60 = 17.5 characters a second; rate 10 gives 52.5.
    return 175.0 * qPow(3.0, rate / 10.0) * CharactersPerWord / 60.0;
}
