// Opens, speaks and stops a very large plain text in the reader's window, then types a
// letter into it, and prints what the user would feel: how long the open took, the
// longest time the window could not answer while opening, speaking and after the letter,
// how long Speak and Stop held it, and the memory.
// Usage: bench_largetext <exeDir> <text file>
#include "application.h"
#include "documentopener.h"
#include "spvoice.h"
#include "tfrmbrowser.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>

namespace {

// The longest gap between the turns of the window's event loop since the last reset.
class Watchdog : public QObject
{
public:
    Watchdog()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(2);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longest = std::max(m_longest, m_sinceTick.restart());
        });
        reset();
        m_timer.start();
    }
    void reset()
    {
        m_longest = 0;
        m_sinceTick.start();
    }
    qint64 longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

// Resident memory now and at its peak, in MB.
std::pair<double, double> residentMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    double now = 0, peak = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 2 && fields[0] == "VmRSS:")
                now = fields[1].toDouble() / 1024;
            if (fields.size() >= 2 && fields[0] == "VmHWM:")
                peak = fields[1].toDouble() / 1024;
        }
    }
    return {now, peak};
}

template<typename Condition>
bool waitFor(Condition condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        fprintf(stderr, "usage: bench_largetext <exeDir> <text file>\n");
        return 2;
    }
    Application app(argc, argv, QStringLiteral("Large text benchmark"));
    TfrmBrowser window(QString::fromLocal8Bit(argv[1]));
    window.show();
    waitFor([] { return false; }, 500);
    const double before = residentMemory().first;
    Watchdog watchdog;

    QElapsedTimer timer;
    timer.start();
    window.documentOpener()->open(QString::fromLocal8Bit(argv[2]));
    waitFor([&] { return !window.documentOpener()->isOpening() && !window.documentOpener()->file().isEmpty(); }, 120000);
    waitFor([] { return false; }, 200); // what the opening left queued
    const qint64 openMs = timer.elapsed() - 200;
    const qint64 openBlock = watchdog.longest();

    QSignalSpy words(window.spVoice(), &SpVoice::Word);
    watchdog.reset();
    timer.start();
    window.session()->speak();
    const qint64 speakCall = timer.elapsed();
    waitFor([&] { return words.count() >= 3; }, 60000);
    const qint64 speakBlock = std::max(speakCall, watchdog.longest());
    const qint64 firstWords = timer.elapsed();

    timer.start();
    window.session()->stop();
    const qint64 stopCall = timer.elapsed();
    watchdog.reset();
    waitFor([] { return false; }, 300);
    const qint64 stopMs = std::max(stopCall, watchdog.longest());
    const auto [rss, peak] = residentMemory();

    // A letter typed at the start: once typing pauses, the window works out the text's
    // sentences again, for the offer to continue where the reading stopped.
    watchdog.reset();
    timer.start();
    QTextCursor(window.reText->document()).insertText(QStringLiteral("A"));
    const qint64 typeCall = timer.elapsed();
    waitFor([] { return false; }, 5000);
    const qint64 typeBlock = std::max(typeCall, watchdog.longest());

    printf("open_ms=%lld open_block_ms=%lld speak_block_ms=%lld speak_call_ms=%lld first_words_ms=%lld "
           "stop_ms=%lld type_call_ms=%lld type_block_ms=%lld rss_before_mb=%.0f rss_mb=%.0f peak_rss_mb=%.0f text_chars=%lld\n",
           openMs, openBlock, speakBlock, speakCall, firstWords, stopMs, typeCall, typeBlock, before, rss, peak,
           qint64(window.reText->document()->characterCount()));
    return 0;
}
