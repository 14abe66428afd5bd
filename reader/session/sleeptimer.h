#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class DocumentChapters;
class QTimer;
class ReadingSession;

// Stops the reading after a time, or at the end of the chapter being heard, as Stop does:
// the place is kept to continue from. The voice fades out over the last seconds before,
// and has its volume back for the next reading; the volume the user set is the voice's
// own, which the timer only lends.
class SleepTimer : public QObject
{
    Q_OBJECT

public:
    enum class Mode { Off, AfterTime, EndOfChapter };

    static constexpr qint64 FadeMs = 10000;

    SleepTimer(ReadingSession *session, const DocumentChapters *chapters, QObject *parent = nullptr);

    void turnOff();
    // From now on.
    void sleepAfter(int minutes);
    void sleepAtEndOfChapter();

    Mode mode() const { return m_mode; }
    // The minutes sleepAfter() was given, while it runs.
    int minutes() const { return m_minutes; }
    // "Sleep in 14:32"; empty while off.
    QString status() const;

    // The clock the time is measured on, in milliseconds (a steady clock by default): a
    // test moves it on by hand.
    void setClock(std::function<qint64()> clock);

signals:
    void modeChanged(SleepTimer::Mode mode);
    void statusChanged(const QString &status);

private:
    void setMode(Mode mode);
    void tick();
    std::optional<qint64> msLeft() const;
    void fadeTo(qint64 msLeft);
    void restoreVolume();
    void runOut();
    void heard(int position);
    void tellStatus();

    ReadingSession *m_session;
    const DocumentChapters *m_chapters;
    QTimer *m_ticks;
    std::function<qint64()> m_clock;
    Mode m_mode = Mode::Off;
    int m_minutes = 0;
    qint64 m_deadline = 0; // on m_clock, after a time
    // Where the chapter being heard ends, once the reading has been heard in it.
    std::optional<int> m_chapterEnd;
    bool m_readingAside = false; // the reading under way is of a copy, not the document
    // The volume before the fade, and the one the fade set last.
    std::optional<int> m_volumeBefore;
    int m_volumeSet = 0;
    QString m_told;
};
