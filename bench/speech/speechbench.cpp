// speechbench first-audio TEXT RUNS   ms from Speak returning to the first samples handed
//                                     to the sink, one line per run
// speechbench peer-first-byte TEXT    ms from starting `espeak-ng --stdout` to its first byte
// speechbench peer-flite-first-byte TEXT WAV
//                                     ms from starting `flite -o WAV` to its first audio in WAV
// speechbench event-lag TEXT SECONDS  p99 ms of Word handled minus its first sample played
// speechbench render TEXT WAV [LEXICON]
//                                     seconds of 44.1 kHz speech rendered per wall second;
//                                     with LEXICON, its entries applied to the text first
// The voice is the default one, or the one whose token Id is in LECTERN_BENCH_VOICE.
#include "lecternerror.h"
#include "pronunciationlist.h"
#include "spvoice.h"
#include "textsubstitution.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Started first thing in main; every time below is milliseconds since then.
QElapsedTimer clock_;
// The current receiver of speech log lines, set by each command; while it is empty, those lines
// are dropped.
std::function<void(const QString &)> speechLog;

double nowMs()
{
    return clock_.nsecsElapsed() / 1e6;
}

// The voice's timing lines (category lectern.speech) come here.
void messageHandler(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // Every other message, warnings of other categories included, is dropped here.
    if (speechLog && qstrcmp(context.category, "lectern.speech") == 0)
        speechLog(message);
}

QString readText(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw LecternError(QStringLiteral("Cannot read %1").arg(fileName));
    return QString::fromUtf8(file.readAll());
}

// No timeout: a condition that never comes true hangs the program. The condition is checked again
// only after some event has been handled.
void waitFor(const std::function<bool()> &condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Sets the voice named by LECTERN_BENCH_VOICE, if any.
void chooseVoice(SpVoice &voice)
{
    const QString id = qEnvironmentVariable("LECTERN_BENCH_VOICE");
    if (id.isEmpty())
        return;
    const SpObjectTokens voices = voice.GetVoices();
    // Voices are matched by exact token Id. Without a match the benchmark stops rather than
    // falling back to the default voice.
    const auto token = std::find_if(voices.cbegin(), voices.cend(), [&id](const SpObjectTokenPtr &t) { return t->Id() == id; });
    if (token == voices.cend())
        throw LecternError(QStringLiteral("No voice has the Id %1").arg(id));
    voice.setVoice(*token);
}

int firstAudio(const QString &text, int runs)
{
    SpVoice voice;
    chooseVoice(voice);
    for (int run = 0; run < runs; ++run) {
        // Reset each run; only the first "first audio handed" line of a run sets it.
        double handed = -1;
        speechLog = [&handed](const QString &message) {
            if (message.startsWith(QLatin1String("first audio handed")) && handed < 0)
                handed = nowMs();
        };
        voice.Speak(text, SVSFlagsAsync);
        const double returned = nowMs();
        waitFor([&handed] { return handed >= 0; });
        // The clamp gives 0 when the audio was handed before Speak returned.
        std::printf("%.3f\n", std::max(0.0, handed - returned));
        // Skipping up to the int maximum of sentences stops what is left of the text before the
        // next run speaks.
        voice.Skip(QStringLiteral("Sentence"), 2147483647);
    }
    return 0;
}

int peerFirstByte(const QString &fileName)
{
    QProcess espeak;
    double first = -1;
    // Only the first readyRead counts; later output is ignored.
    QObject::connect(&espeak, &QProcess::readyReadStandardOutput, [&first] {
        if (first < 0)
            first = nowMs();
    });
    const double started = nowMs();
    espeak.start(QStringLiteral("espeak-ng"), {QStringLiteral("--stdout"), QStringLiteral("-f"), fileName});
    waitFor([&first] { return first >= 0; });
    std::printf("%.3f\n", first - started);
    // Once the first byte is timed the rest of the speech is not needed; waitForFinished waits
    // until the process has ended.
    espeak.kill();
    espeak.waitForFinished();
    return 0;
}

int peerFliteFirstByte(const QString &fileName, const QString &wave)
{
    // Removed first, so a file left by an earlier run cannot look like fresh audio.
    QFile::remove(wave);
    QProcess flite;
    const double started = nowMs();
    flite.start(QStringLiteral("flite"), {QStringLiteral("-voice"), QStringLiteral("slt"), QStringLiteral("-f"), fileName,
                                          QStringLiteral("-o"), wave});
    // The command writes each utterance's audio to the file once it is synthesised.
    constexpr qint64 WaveHeaderBytes = 44;
    // A canonical WAV header is 44 bytes, so any larger size means audio has been written. The
    // loop polls every 200 µs with no timeout and never returns if flite writes nothing.
    while (QFileInfo(wave).size() <= WaveHeaderBytes)
        QThread::usleep(200);
    std::printf("%.3f\n", nowMs() - started);
    flite.kill();
    flite.waitForFinished();
    return 0;
}

int eventLag(const QString &text, int seconds)
{
    SpVoice voice;
    chooseVoice(voice);
    voice.setEventInterests(SVEAllEvents);
    double lateness = 0;
    double loggedAt = 0;
    // The captured number is in microseconds and may be negative.
    const QRegularExpression played(QStringLiteral("^word played (-?\\d+) us ago$"));
    speechLog = [&](const QString &message) {
        const QRegularExpressionMatch match = played.match(message);
        if (match.hasMatch()) {
            lateness = match.captured(1).toDouble() / 1000;
            loggedAt = nowMs();
        }
    };
    QList<double> lags;
    // Lag is the lateness in the log line plus the time from that line to the Word slot. For
    // example, "3000 us ago" followed 2 ms later by Word gives 5 ms.
    QObject::connect(&voice, &SpVoice::Word, [&] { lags << lateness + (nowMs() - loggedAt); });
    voice.Speak(text, SVSFlagsAsync);
    const double end = nowMs() + seconds * 1000.0;
    waitFor([end] { return nowMs() >= end; });
    voice.Skip(QStringLiteral("Sentence"), 2147483647);
    std::sort(lags.begin(), lags.end());
    if (lags.isEmpty())
        throw LecternError(QStringLiteral("No word was spoken"));
    // This is the 99th percentile: with 250 lags the index is 247, and with a single lag it is 0.
    std::printf("%.3f\n", lags[std::min<qsizetype>(lags.size() - 1, lags.size() * 99 / 100)]);
    return 0;
}

int render(const QString &text, const QString &wave, const QString &lexicon)
{
    SpVoice voice;
    chooseVoice(voice);
    SpFileStream stream;
    const double start = nowMs();
    // Without a lexicon no entries are applied, and the text is spoken as read.
    const QList<PronunciationEntry> entries = lexicon.isEmpty() ? QList<PronunciationEntry>()
                                                                : PronunciationList::read(lexicon).entries;
    const TextSubstitution spoken(text, entries, false);
    stream.Open(wave);
    voice.setAudioOutputStream(&stream);
    // Speak is called without SVSFlagsAsync. The wall time below spans reading the lexicon, the
    // substitution and this call.
    voice.Speak(spoken.spokenText(), SVSFDefault);
    stream.Close();
    const double wall = (nowMs() - start) / 1000;
    // Seconds of audio are the bytes after the 44-byte header, divided by 2 bytes per sample and
    // by 44100 samples a second. For example, 882,044 bytes gives 10 s.
    const double audio = double(QFile(wave).size() - 44) / 2 / 44100;
    std::printf("%.1f\n", audio / wall);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    clock_.start();
    qInstallMessageHandler(messageHandler);
    // The filter turns on debug output of lectern.speech, so its timing lines reach
    // messageHandler.
    QLoggingCategory::setFilterRules(QStringLiteral("lectern.speech.debug=true"));
    const QStringList arguments = app.arguments();
    // value() gives an empty string for missing arguments, so a missing command ends in "Unknown
    // command". A missing RUNS or SECONDS reads as 0.
    const QString command = arguments.value(1);
    try {
        if (command == QLatin1String("first-audio"))
            return firstAudio(readText(arguments.value(2)), arguments.value(3).toInt());
        if (command == QLatin1String("peer-first-byte"))
            return peerFirstByte(arguments.value(2));
        if (command == QLatin1String("peer-flite-first-byte"))
            return peerFliteFirstByte(arguments.value(2), arguments.value(3));
        if (command == QLatin1String("event-lag"))
            return eventLag(readText(arguments.value(2)), arguments.value(3).toInt());
        if (command == QLatin1String("render"))
            return render(readText(arguments.value(2)), arguments.value(3), arguments.value(4));
    } catch (const LecternError &error) {
        // Only LecternError is caught here; any other exception escapes main.
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    std::fprintf(stderr, "Unknown command '%s'\n", qPrintable(command));
    return 2;
}
