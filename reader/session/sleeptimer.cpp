#include "sleeptimer.h"

#include "documentchapters.h"
#include "readingprogress.h"
#include "readingsession.h"
#include "spvoice.h"

#include <QTimer>
#include <chrono>
#include <cmath>

namespace {

// Often enough for a fade heard as smooth, and for a countdown shown by the second.
constexpr int TickMs = 200;
constexpr qint64 MinuteMs = 60000;

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

SleepTimer::SleepTimer(ReadingSession *session, const DocumentChapters *chapters, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_chapters(chapters)
    , m_ticks(new QTimer(this))
    , m_clock(steadyMs)
{
    m_ticks->setInterval(TickMs);
    connect(m_ticks, &QTimer::timeout, this, &SleepTimer::tick);
    // Each reading finds the chapter it is in anew: a jump to another chapter sleeps at its end.
    connect(session, &ReadingSession::readingStarted, this, [this] {
        m_chapterEnd.reset();
        m_readingAside = m_session->isReadingAside();
    });
    connect(session, &ReadingSession::sentenceSpoken, this, &SleepTimer::heard);
    connect(session, &ReadingSession::wordSpoken, this, &SleepTimer::heard);
    connect(session, &ReadingSession::readingEnded, this, [this](bool stopped) {
        // Read to the text's end, the last chapter has ended; a copy read aside to its
        // end is no chapter of the document.
        if (m_mode == Mode::EndOfChapter && !stopped && !m_readingAside)
            setMode(Mode::Off);
        if (m_mode == Mode::Off)
            restoreVolume();
    });
}

void SleepTimer::turnOff()
{
    setMode(Mode::Off);
    restoreVolume();
}

void SleepTimer::sleepAfter(int minutes)
{
    m_minutes = minutes;
    m_deadline = m_clock() + minutes * MinuteMs;
    restoreVolume();
    setMode(Mode::AfterTime);
}

void SleepTimer::sleepAtEndOfChapter()
{
    m_chapterEnd.reset();
    restoreVolume();
    setMode(Mode::EndOfChapter);
}

QString SleepTimer::status() const
{
    switch (m_mode) {
    case Mode::Off:
        break;
    case Mode::AfterTime:
        // Counted down by whole seconds: "15:00" as it is set, "0:01" in its last second.
        return tr("Sleep in %1").arg(ReadingProgress::formatDuration(qMax<qint64>(0, *msLeft()) + 999));
    case Mode::EndOfChapter:
        return tr("Sleep at the end of the chapter");
    }
    return QString();
}

void SleepTimer::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
}

void SleepTimer::setMode(Mode mode)
{
    m_mode = mode;
    if (mode == Mode::Off)
        m_ticks->stop();
    else
        m_ticks->start();
    emit modeChanged(mode);
    tellStatus();
}

void SleepTimer::tick()
{
    const std::optional<qint64> left = msLeft();
    if (m_mode == Mode::AfterTime && *left <= 0) {
        runOut();
        return;
    }
    const ReadingSession::State state = m_session->state();
    if (left && *left <= FadeMs && state == ReadingSession::State::Speaking)
        fadeTo(*left);
    else if (state == ReadingSession::State::Idle)
        restoreVolume();
    tellStatus();
}

// After a time, what is left of it; at the end of the chapter, about how long the reading
// takes to get there, once it is known.
std::optional<qint64> SleepTimer::msLeft() const
{
    if (m_mode == Mode::AfterTime)
        return m_deadline - m_clock();
    if (m_mode == Mode::EndOfChapter && m_chapterEnd && m_session->progress().isRunning())
        return m_session->progress().msUntil(*m_chapterEnd);
    return std::nullopt;
}

// A volume changed by the user during the fade is the one faded from, and given back.
void SleepTimer::fadeTo(qint64 msLeft)
{
    SpVoice *voice = m_session->voice();
    if (!m_volumeBefore || voice->Volume() != m_volumeSet)
        m_volumeBefore = voice->Volume();
    m_volumeSet = int(std::lround(*m_volumeBefore * double(qMax<qint64>(0, msLeft)) / FadeMs));
    voice->setVolume(m_volumeSet);
}

void SleepTimer::restoreVolume()
{
    if (!m_volumeBefore)
        return;
    SpVoice *voice = m_session->voice();
    if (voice->Volume() == m_volumeSet)
        voice->setVolume(*m_volumeBefore);
    m_volumeBefore.reset();
}

// Stopped as Stop does, once the event that ran the timer out has been handled: the
// session is not stopped from inside its own signal. The voice has its volume back once
// the reading has ended, not while its last moment may still be heard.
void SleepTimer::runOut()
{
    const bool reading = m_session->state() != ReadingSession::State::Idle;
    setMode(Mode::Off);
    if (reading)
        QMetaObject::invokeMethod(m_session, &ReadingSession::stop, Qt::QueuedConnection);
    else
        restoreVolume();
}

void SleepTimer::heard(int position)
{
    if (m_mode != Mode::EndOfChapter || m_readingAside)
        return;
    if (!m_chapterEnd) {
        // In the last chapter, the end of the text ends it.
        m_chapterEnd = m_chapters->nextStart(position).value_or(m_session->textLength());
        return;
    }
    if (position >= *m_chapterEnd)
        runOut();
}

void SleepTimer::tellStatus()
{
    const QString status = this->status();
    if (status == m_told)
        return;
    m_told = status;
    emit statusChanged(status);
}
