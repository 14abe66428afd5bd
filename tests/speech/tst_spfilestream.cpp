/*
 * Renders speech into wave files with SpVoice and SpFileStream, then checks them with soxi, the
 * espeak-ng and flite commands, and /proc/self/fd. render fixes a 44.1 kHz 16-bit mono format,
 * opens the stream, points the voice at it, speaks, closes, and then detaches the stream. Other
 * tests drive the stream by hand to see what exists before Close. Abandoned, failed and quit
 * renderings must leave an older file untouched, or no file at all. The failure cases run in the
 * speechhelper process because they need a file size limit or a quitting application.
 */
#include "errorof.h"
#include "lecternerror.h"
#include "soxi.h"
#include "spvoice.h"
#include "testenvironment.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <sys/stat.h>

// Rendering into wave files with the real engine, checked with sox.
class TestSpFileStream : public QObject
{
    Q_OBJECT

private slots:
    void renderedWaveMatchesTheSpokenText_data();
    void renderedWaveMatchesTheSpokenText();
    void fliteWaveMatchesTheFliteCommand_data();
    void fliteWaveMatchesTheFliteCommand();
    void volumeAppliesToTheFile();
    void voiceChangesTheNextSpeak();
    void longTextIsStreamedToDiskAndAppearsComplete();
    void abandonedFileLeavesTheOldOneAlone();
    void failedRenderingLeavesTheOldOneAlone();
    void quitWhileRenderingSavesNothing();
    void badUseThrowsClearErrors();

private:
    static QByteArray samplesOf(const QString &file);
    static void render(SpVoice &voice, const QString &file, const QString &text);
};

namespace {

// Long enough for more than one second of audio, which volumeAppliesToTheFile requires.
const QString sample = QStringLiteral(
    "The wave file holds the whole text. It is written under another name first, "
    "and it appears complete when the stream is closed.");

// Returns the largest size among this process's open descriptors whose link target starts with the
// directory. The file may have no name yet, so descriptors are searched rather than directory
// entries, and stat on the /proc link reaches the open file itself.
qint64 largestOpenFileIn(const QString &directory)
{
    qint64 largest = 0;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString &descriptor : descriptors.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = descriptors.filePath(descriptor);
        struct stat status;
        // A descriptor that closes between listing and stat fails stat and is skipped.
        if (QFile::symLinkTarget(path).startsWith(directory) && ::stat(QFile::encodeName(path).constData(), &status) == 0)
            largest = std::max<qint64>(largest, status.st_size);
    }
    return largest;
}

} // namespace

// Drops the first 44 bytes, taken as the header, so comparisons see only sample data.
QByteArray TestSpFileStream::samplesOf(const QString &file)
{
    QFile wave(file);
    wave.open(QIODevice::ReadOnly);
    return wave.readAll().mid(44);
}

void TestSpFileStream::render(SpVoice &voice, const QString &file, const QString &text)
{
    SpFileStream stream;
    stream.setFormatType(SAFT44kHz16BitMono);
    // Together with the format set above, this keeps every rendered file at 44100 Hz, one channel,
    // 16 bits, as the soxi checks expect.
    voice.setAllowAudioOutputFormatChangesOnNextSet(false);
    stream.Open(file, SSFMCreateForWrite, false);
    voice.setAudioOutputStream(&stream);
    voice.Speak(text, SVSFDefault);
    stream.Close();
    // Detaching ensures the voice no longer refers to this local stream once render returns.
    voice.setAudioOutputStream(nullptr);
}

void TestSpFileStream::renderedWaveMatchesTheSpokenText_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("peerWordsPerMinute"); // the espeak-ng command at this speed...
    QTest::addColumn<double>("peerStretch");     // ...and its length times this
    QTest::newRow("normal") << 0 << 175 << 1.0;
    QTest::newRow("fastest") << 10 << 525 << 1.0;
    // espeak-ng goes no slower than 80, so the command runs at 80 and its length is scaled by
    // 80/(175/3) ≈ 1.37 to stand for 58.3 words a minute.
    QTest::newRow("slowest") << -10 << 80 << 80 / (175 / 3.0); // espeak-ng goes no slower than 80
}

void TestSpFileStream::renderedWaveMatchesTheSpokenText()
{
    QFETCH(int, rate);
    QFETCH(int, peerWordsPerMinute);
    QFETCH(double, peerStretch);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("temp.wav"));
    SpVoice voice;
    voice.setRate(rate);
    render(voice, file, sample);

    QCOMPARE(soxi(QStringLiteral("-t"), file), QStringLiteral("wav"));
    QCOMPARE(soxi(QStringLiteral("-r"), file), QStringLiteral("44100"));
    QCOMPARE(soxi(QStringLiteral("-c"), file), QStringLiteral("1"));
    QCOMPARE(soxi(QStringLiteral("-b"), file), QStringLiteral("16"));
    QCOMPARE(soxi(QStringLiteral("-e"), file), QStringLiteral("Signed Integer PCM"));
    // Sample count times 2 bytes plus a 44-byte header must equal the file size, so the header's
    // counts match what was written.
    QCOMPARE(soxi(QStringLiteral("-s"), file).toLongLong() * 2 + 44, QFileInfo(file).size());

    const QString peer = dir.filePath(QStringLiteral("peer.wav"));
    QCOMPARE(QProcess::execute(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("en-us"),
                                                             QStringLiteral("-s"), QString::number(peerWordsPerMinute),
                                                             QStringLiteral("-w"), peer, sample}), 0);
    const double ours = soxi(QStringLiteral("-D"), file).toDouble();
    const double spoken = soxi(QStringLiteral("-D"), peer).toDouble() * peerStretch;
    // The command pauses a little longer than the library, and is slower at 80 words a minute.
    QVERIFY2(std::abs(ours - spoken) < spoken * 0.08, qPrintable(QStringLiteral("%1 s vs %2 s").arg(ours).arg(spoken)));
}

void TestSpFileStream::fliteWaveMatchesTheFliteCommand_data()
{
    QTest::addColumn<int>("rate");
    QTest::newRow("normal") << 0;
    QTest::newRow("fastest") << 10;
    QTest::newRow("slowest") << -10;
}

void TestSpFileStream::fliteWaveMatchesTheFliteCommand()
{
    QFETCH(int, rate);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("temp.wav"));
    SpVoice voice;
    const SpObjectTokens slt = voice.GetVoices(QStringLiteral("Vendor=Flite;Gender=Female"));
    QCOMPARE(slt.size(), 1);
    voice.setVoice(slt.first());
    voice.setRate(rate);
    render(voice, file, sample);
    QCOMPARE(soxi(QStringLiteral("-r"), file), QStringLiteral("44100"));
    QCOMPARE(soxi(QStringLiteral("-s"), file).toLongLong() * 2 + 44, QFileInfo(file).size());

    const QString peer = dir.filePath(QStringLiteral("peer.wav"));
    // The stretch is 3 to the power -rate/10: 1/3 at rate 10 and 3 at rate -10, the inverse of the
    // words-per-minute curve.
    const double stretch = std::pow(3.0, -rate / 10.0);
    QCOMPARE(QProcess::execute(QStringLiteral("flite"), {QStringLiteral("-voice"), QStringLiteral("slt"), QStringLiteral("--setf"),
                                                        QStringLiteral("duration_stretch=%1").arg(stretch),
                                                        QStringLiteral("-t"), sample, QStringLiteral("-o"), peer}), 0);
    const double ours = soxi(QStringLiteral("-D"), file).toDouble();
    const double spoken = soxi(QStringLiteral("-D"), peer).toDouble();
    QVERIFY2(std::abs(ours - spoken) < spoken * 0.08, qPrintable(QStringLiteral("%1 s vs %2 s").arg(ours).arg(spoken)));
}

void TestSpFileStream::volumeAppliesToTheFile()
{
    QTemporaryDir dir;
    SpVoice voice;
    voice.setEventInterests(SVEAllEvents);
    int words = 0;
    connect(&voice, &SpVoice::Word, this, [&words] { ++words; });
    voice.setVolume(0);
    render(voice, dir.filePath(QStringLiteral("silent.wav")), sample);
    const QByteArray silent = samplesOf(dir.filePath(QStringLiteral("silent.wav")));
    // Requiring more than one second of 44.1 kHz 16-bit samples keeps an empty file from passing
    // as silent.
    QVERIFY(silent.size() > 44100 * 2);
    QCOMPARE(silent.count('\0'), silent.size());
    QCOMPARE(words, 0); // no events while rendering
}

void TestSpFileStream::voiceChangesTheNextSpeak()
{
    // A number reads very differently in English and German; the engine's own small
    // variations from one rendering to the next stay far below that.
    const QString number = QStringLiteral("7,654,321 and 98,765.");
    QTemporaryDir dir;
    SpVoice voice;
    // espeak-ng's: speech-dispatcher's voices, which join the list when the service has
    // listed them, cannot render to a file.
    const SpObjectTokens american = voice.GetVoices(QStringLiteral("Language=en-US;Vendor=eSpeak NG"));
    const SpObjectTokens german = voice.GetVoices(QStringLiteral("Language=de;Vendor=eSpeak NG"));
    // The German query must match exactly one voice; for American, the first match is used.
    QCOMPARE(german.size(), 1);
    const auto renderedLength = [&](const QString &name) {
        render(voice, dir.filePath(name), number);
        return double(samplesOf(dir.filePath(name)).size());
    };
    const double first = renderedLength(QStringLiteral("american.wav"));
    voice.setVoice(german.first());
    // The voice must report the token just set.
    QCOMPARE(voice.Voice()->Id(), german.first()->Id());
    const double inGerman = renderedLength(QStringLiteral("german.wav"));
    voice.setVoice(american.first());
    const double again = renderedLength(QStringLiteral("american again.wav"));

    QVERIFY2(std::abs(inGerman - first) > first * 0.1, qPrintable(QStringLiteral("%1 vs %2").arg(inGerman).arg(first)));
    // Switching back must restore the first length within 1%, so the German voice leaves nothing
    // behind.
    QVERIFY2(std::abs(again - first) < first * 0.01, qPrintable(QStringLiteral("%1 vs %2").arg(again).arg(first)));
}

void TestSpFileStream::longTextIsStreamedToDiskAndAppearsComplete()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("temp.wav"));
    // Sixty copies of sample, long enough for the file to pass 1 MB while rendering.
    const QString text = sample.repeated(60);
    SpVoice voice;
    SpFileStream stream;
    stream.Open(file);
    voice.setAudioOutputStream(&stream);

    // Look at the files open in that directory (the temporary file may have no name) while
    // the rendering runs.
    qint64 largestWhileRendering = 0;
    bool finalNameSeenEarly = false;
    QList<int> progress;
    // Called during Speak. Each call records the percent and whether the final name exists yet.
    // Below 90 percent, it also records the largest file open in the directory.
    connect(&voice, &SpVoice::RenderProgress, this, [&](int, int percent) {
        progress << percent;
        finalNameSeenEarly |= QFileInfo::exists(file);
        if (percent < 90)
            largestWhileRendering = std::max(largestWhileRendering, largestOpenFileIn(dir.path()));
    });
    voice.Speak(text, SVSFDefault);
    QVERIFY(!QFileInfo::exists(file)); // not before Close
    stream.Close();

    QVERIFY(!finalNameSeenEarly);
    QVERIFY(progress.size() > 10);
    QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));
    QVERIFY(progress.last() >= 95);
    // Over 1 MB on disk before 90 percent shows the audio is written out as it comes rather than
    // held until Close.
    QVERIFY2(largestWhileRendering > 1024 * 1024, qPrintable(QString::number(largestWhileRendering)));
    // Only the final file remains; no temporary file is left next to it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("temp.wav")});
    QCOMPARE(soxi(QStringLiteral("-s"), file).toLongLong() * 2 + 44, QFileInfo(file).size());
}

void TestSpFileStream::abandonedFileLeavesTheOldOneAlone()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("temp.wav"));
    SpVoice voice;
    render(voice, file, QStringLiteral("The first one."));
    const QByteArray first = samplesOf(file);
    {
        SpFileStream stream;
        stream.Open(file);
        voice.setAudioOutputStream(&stream);
        voice.Speak(QStringLiteral("A second one that is never closed."), SVSFDefault);
        // Detached before the stream goes out of scope.
        voice.setAudioOutputStream(nullptr);
    }
    QCOMPARE(samplesOf(file), first);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("temp.wav")});

    // A closed rendering must still replace the file, so the check above didn't pass merely
    // because writing had stopped working.
    render(voice, file, QStringLiteral("A third one replaces it."));
    QVERIFY(samplesOf(file) != first);
}

void TestSpFileStream::failedRenderingLeavesTheOldOneAlone()
{
    // The helper runs out of file space halfway: Speak fails, and Close keeps the old file.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("temp.wav"));
    SpVoice voice;
    render(voice, file, QStringLiteral("The old one."));
    const QByteArray old = samplesOf(file);

    QProcess helper;
    // The helper limits its file size to 1 MB and ignores SIGXFSZ, so the write fails with an
    // error instead of killing the process.
    helper.start(QCoreApplication::applicationDirPath() + QStringLiteral("/speechhelper"), {QStringLiteral("small-disk"), file});
    QVERIFY(helper.waitForFinished(30000));
    const QString output = QString::fromUtf8(helper.readAllStandardOutput());
    // The error must name the file and the system's reason.
    QVERIFY2(output.contains(QStringLiteral("Render: Cannot write the file %1: File too large").arg(file)), qPrintable(output));
    QVERIFY2(output.contains(QLatin1String("Close: done")), qPrintable(output));
    QCOMPARE(samplesOf(file), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("temp.wav")});
}

// Quitting ends every event loop, the one Speak waits in too: the rendering stops and
// fails, and nothing half-done becomes the file.
void TestSpFileStream::quitWhileRenderingSavesNothing()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("temp.wav"));
    QProcess helper;
    helper.start(QCoreApplication::applicationDirPath() + QStringLiteral("/speechhelper"), {QStringLiteral("quit"), file});
    QVERIFY(helper.waitForFinished(60000));
    const QString output = QString::fromUtf8(helper.readAllStandardOutput());
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    // The helper quits after 300 ms while rendering. Render fails with the cut-short message,
    // Close still succeeds, and the process runs on to print Closed and end normally.
    QCOMPARE(output, QStringLiteral("Render: Saving the speech was cut short before the end of the text\n"
                                    "Close: done\nClosed\n"));
    // An empty list means neither the final name nor any temporary file is left.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TestSpFileStream::badUseThrowsClearErrors()
{
    // Lies under a directory that doesn't exist, so Open must fail.
    const QString unreachable = QStringLiteral("/nonexistent-lectern-dir/sub/temp.wav");
    SpVoice voice;
    SpFileStream stream;
    // Each call is paired with a piece that errorOf's text for it must contain, such as the bad
    // format 22 or the mode 1.
    const QList<QPair<std::function<void()>, QString>> calls = {
        {[&] { stream.Open(unreachable); }, unreachable},
        {[&] { stream.setFormatType(22); }, QStringLiteral("22")},
        {[&] { stream.Open(QStringLiteral("x.wav"), 1); }, QStringLiteral("mode 1")},
        {[&] {
             voice.setAudioOutputStream(&stream);
             voice.Speak(QStringLiteral("x"));
         },
         QStringLiteral("not open")},
    };
    for (const auto &[call, cause] : calls) {
        const QString error = errorOf(call);
        QVERIFY2(error.contains(cause), qPrintable(QStringLiteral("\"%1\" lacks \"%2\"").arg(error, cause)));
    }
    // The failed calls leave the stream as it was: still 44.1 kHz 16-bit mono and not open.
    QCOMPARE(stream.FormatType(), int(SAFT44kHz16BitMono));
    QVERIFY(!stream.isOpen());
    stream.Close(); // closing a stream that is not open does nothing
}

LECTERN_TEST_MAIN(TestSpFileStream, NeedsNothing)

#include "tst_spfilestream.moc"
