/*
 * Drives the recorder window TForm1 in-process through whole conversions. Each test writes a
 * generated or spoken WAVE file as temp.wav in a private input directory and presses Save As with
 * a name the test answers. It then checks the boxes caught by MessageBoxCatcher, the window's
 * state, the files on disk and the gauge. Inputs are built by waveFile() from samples packed by
 * bytesOf(). Outputs are decoded by mpg123 through decode() and compared by sample count,
 * correlation() and peak(). Recorder ties one TForm1 to its input directory.
 */
#include "application.h"
#include "littleendian.h"
#include "messageboxcatcher.h"
#include "smallfilesystem.h"
#include "testenvironment.h"
#include "testfiles.h"
#include "tform1.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <QtMath>


#include <cmath>
#include <optional>

// The recorder's window run in-process: real LAME writes the MP3 files and mpg123,
// an independent decoder, plays them back.
class TestRecorder : public QObject
{
    Q_OBJECT

private slots:
    void windowAsDescribed();
    void encodesTheAudioData_data();
    void encodesTheAudioData();
    void keepsTheWaveFileFormat();
    void missingInputEndsTheProgram();
    void outputNames_data();
    void outputNames();
    void proposalsAndRetryAfterFailure();
    void failureLeavesExistingFileAlone_data();
    void failureLeavesExistingFileAlone();
    void closingAbandonsTheConversion();
};

namespace {

constexpr int rate = 44100;

// Builds a 44-byte header: RIFF, size and WAVE (12 bytes), an fmt chunk of 8 + 16 bytes, and the
// data chunk's 8-byte head. The audio thus starts at byte 44 and the RIFF size is 36 plus the
// data. Tag 1 is PCM; mono 16-bit gives a 2-byte block and a byte rate of 88200.
QByteArray waveFile(const QByteArray &data, int channels = 1, int sampleRate = rate, int bits = 16)
{
    const int block = channels * bits / 8;
    const QByteArray format = le16(1) + le16(channels) + le32(sampleRate) + le32(sampleRate * block) + le16(block) + le16(bits);
    return "RIFF" + le32(quint32(36 + data.size())) + "WAVE" + "fmt " + le32(16) + format + "data"
           + le32(quint32(data.size())) + data;
}

// Writes each sample as two little-endian bytes, the data chunk's layout whatever the host's byte
// order.
QByteArray bytesOf(const QVector<qint16> &samples)
{
    QByteArray bytes(samples.size() * 2, '\0');
    qToLittleEndian<qint16>(samples.constData(), samples.size(), bytes.data());
    return bytes;
}

// Integer halving drops an odd trailing byte, so 7 bytes give 3 samples.
QVector<qint16> samplesOf(const QByteArray &bytes)
{
    QVector<qint16> samples(bytes.size() / 2);
    qFromLittleEndian<qint16>(bytes.constData(), samples.size(), samples.data());
    return samples;
}

// Half a second of silence, then a 440 Hz tone starting at a zero crossing.
QVector<qint16> silenceThenTone(double toneSeconds)
{
    // For 1.0 s this gives 22050 zero samples plus 44100 tone samples, 66150 in all, peaking at
    // 16000.
    QVector<qint16> samples(rate / 2, 0);
    for (int i = 0; i < int(toneSeconds * rate); ++i)
        samples.append(qint16(16000 * std::sin(2 * M_PI * 440 * i / rate)));
    return samples;
}

// Real speech from the espeak-ng program, resampled to 44.1 kHz by sox.
QByteArray speechWaveFile(const QTemporaryDir &dir)
{
    const QString raw = dir.filePath(QStringLiteral("speech22k.wav"));
    const QString resampled = dir.filePath(QStringLiteral("speech44k.wav"));
    // Either program failing gives an empty result, which the caller's QVERIFY catches. sox writes
    // this file's rate and 16-bit samples.
    if (QProcess::execute(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), raw,
            QStringLiteral("The quick brown fox jumps over the lazy dog. Then it reads a book.")}) != 0
        || QProcess::execute(QStringLiteral("sox"), {raw, QStringLiteral("-r"), QString::number(rate),
            QStringLiteral("-b"), QStringLiteral("16"), resampled}) != 0)
        return {};
    QFile file(resampled);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stays all zero when decoding fails, so the rate and channel comparisons fail instead of reading
// garbage.
struct Decoded
{
    int sampleRate = 0;
    int channels = 0;
    QVector<qint16> samples;
};

// Decodes with mpg123, which trims the encoder's delay and padding by the Info tag.
Decoded decode(const QString &mp3)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("decoded.wav"));
    if (QProcess::execute(QStringLiteral("mpg123"), {QStringLiteral("-q"), QStringLiteral("-w"), wav, mp3}) != 0)
        return {};
    QFile file(wav);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Takes the rate from byte 24 and the channel count from byte 22 of the decoded file, and
    // everything from byte 44 on as samples; a short or non-RIFF file gives an empty Decoded.
    if (bytes.size() < 44 || !bytes.startsWith("RIFF"))
        return {};
    return {int(qFromLittleEndian<quint32>(bytes.constData() + 24)), qFromLittleEndian<quint16>(bytes.constData() + 22),
            samplesOf(bytes.mid(44))};
}

// Normalized correlation over the shorter length: 1 for proportional signals, near 0 for unrelated
// ones. If either signal is all zero the denominator is 0 and the NaN fails any > test.
double correlation(const QVector<qint16> &a, const QVector<qint16> &b)
{
    double ab = 0, aa = 0, bb = 0;
    for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

// Highest absolute sample in [from, to); widening to int before qAbs keeps -32768 from
// overflowing.
int peak(const QVector<qint16> &samples, qsizetype from, qsizetype to)
{
    int highest = 0;
    for (qsizetype i = from; i < to; ++i)
        highest = qMax(highest, qAbs(int(samples[i])));
    return highest;
}


QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden and system entries count too, so a leftover dot-named temporary file still shows.
QStringList filesIn(const QString &directory)
{
    return QDir(directory).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// The recorder's window with temp.wav in a private directory, its Save As answered
// by the test.
class Recorder
{
public:
    // The window gets the input directory with a trailing slash and is shown before any Save As.
    Recorder()
    {
        form.setInputDirectory(m_inputDir.path() + QLatin1Char('/'));
        form.show();
    }

    QString inputDirectory() const { return m_inputDir.path() + QLatin1Char('/'); }
    bool setInput(const QByteArray &wave) { return writeFile(inputDirectory() + QStringLiteral("temp.wav"), wave); }

    // Presses Save As and names `name` in the dialog; returns when the recorder is done.
    void saveAs(const QString &name)
    {
        // The query receives the window's dialog and returns the name to save under; it first
        // records the dialog's first selected file in proposed.
        form.setFileNameQuery([this, name](QFileDialog &dialog) {
            proposed = dialog.selectedFiles().value(0);
            return name;
        });
        QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    }

    // ".wav" in the directory's name too: only temp.wav's own extension may give way to ".mp3".
    QTemporaryDir m_inputDir{QDir::tempPath() + QStringLiteral("/recorder.wav-XXXXXX")};
    // Declared after m_inputDir, so it is destroyed first and never outlives its input directory.
    TForm1 form;
    QString proposed;
};

} // namespace

void TestRecorder::windowAsDescribed()
{
    // A window of its own with no input directory, checked against the fixed layout.
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(form.windowTitle(), QStringLiteral("Pelvane MP3 Recorder"));
    QCOMPARE(form.size(), QSize(330, 74));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint)));
    QCOMPARE(form.geometry().center(), form.screen()->availableGeometry().center());
    QCOMPARE(form.Gauge1->geometry(), QRect(8, 8, 313, 25));
    QCOMPARE(form.BitBtn2->geometry(), QRect(8, 40, 125, 25));
    QCOMPARE(form.BitBtn3->geometry(), QRect(246, 40, 75, 25));
    QVERIFY(form.BitBtn2->isVisible() && form.BitBtn3->isVisible() && !form.BitBtn1->isVisible());
    QCOMPARE(form.Gauge1->value(), 0);
    QVERIFY(form.Gauge1->isTextVisible());
    QCOMPARE(form.SaveDialog1->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(form.SaveDialog1->nameFilters(), QStringList{QStringLiteral("*.mp3")});
    QVERIFY(!form.SaveDialog1->testOption(QFileDialog::DontConfirmOverwrite));
    QVERIFY(form.FInputFile.isEmpty() && form.FOutputFile.isEmpty());

    // BitBtn3 closes; clicking it hides the window.
    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    QVERIFY(!form.isVisible());
}

void TestRecorder::encodesTheAudioData_data()
{
    QTest::addColumn<QString>("audio");
    QTest::addColumn<double>("leadingSilence");
    // The tone rows begin with half a second of silence that is checked for clicks; speech has
    // none to check.
    QTest::newRow("silence then a tone") << QStringLiteral("tone") << 0.5;
    QTest::newRow("speech") << QStringLiteral("speech") << 0.0;
    // A quarter second of tone plus one stray byte gives the data chunk an odd size.
    QTest::newRow("odd byte count") << QStringLiteral("odd") << 0.5;
}

// Only the audio data is encoded: the MP3 plays back as long as the wave file and
// like it, with no click from header bytes in the leading silence.
void TestRecorder::encodesTheAudioData()
{
    QFETCH(QString, audio);
    QFETCH(double, leadingSilence);
    QTemporaryDir outputDir;
    Recorder recorder;
    QByteArray wave;
    if (audio == QLatin1String("speech"))
        wave = speechWaveFile(outputDir);
    else if (audio == QLatin1String("tone"))
        wave = waveFile(bytesOf(silenceThenTone(1.0)));
    else
        wave = waveFile(bytesOf(silenceThenTone(0.25)) + QByteArray(1, '\x7F'));
    QVERIFY(!wave.isEmpty());
    QVERIFY(recorder.setInput(wave));
    // The audio after the 44-byte header. For the odd row samplesOf drops the stray byte, leaving
    // 22050 + 11025 = 33075 samples.
    const QVector<qint16> input = samplesOf(wave.mid(44));
    // Counts every data byte including the stray one, 66151 for the odd row; the gauge must reach
    // it.
    const qint64 dataSize = wave.size() - 44;
    MessageBoxCatcher boxes;

    const QString output = outputDir.filePath(QStringLiteral("speech.mp3"));
    recorder.saveAs(output);

    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.icons[0], QMessageBox::Information);
    QCOMPARE(boxes.texts[0], QStringLiteral("Your MP3 File has been saved as ") + output);
    QVERIFY(!recorder.form.isVisible());

    const Decoded decoded = decode(output);
    QCOMPARE(decoded.sampleRate, rate);
    QCOMPARE(decoded.channels, 1);
    // For the tone rows, 0.5 × 44100 − 1152 = 20898 leading samples must stay below 100. Speech's
    // 0 makes silentEnd negative and skips the check.
    const qsizetype silentEnd = qsizetype(leadingSilence * rate) - 1152;
    if (silentEnd > 0)
        QVERIFY2(peak(decoded.samples, 0, silentEnd) < 100,
                 qPrintable(QStringLiteral("peak %1 in the leading silence").arg(peak(decoded.samples, 0, silentEnd))));
    // An equal count shows that no header bytes were encoded as sound and that nothing was cut or
    // added.
    QCOMPARE(decoded.samples.size(), input.size());
    QVERIFY2(correlation(input, decoded.samples) > 0.95,
             qPrintable(QStringLiteral("correlation %1").arg(correlation(input, decoded.samples))));
    // The gauge runs over data bytes, not samples, and ends full.
    QCOMPARE(recorder.form.Gauge1->maximum(), dataSize);
    QCOMPARE(recorder.form.Gauge1->value(), dataSize);
}

// A wave file at another rate and channel count is encoded as it is, not as 44.1 kHz mono.
void TestRecorder::keepsTheWaveFileFormat()
{
    QTemporaryDir outputDir;
    Recorder recorder;
    QVector<qint16> stereo;
    // 48000 interleaved frames, one second, with 440 Hz on the left and 660 Hz on the right: 96000
    // samples.
    for (int i = 0; i < 48000; ++i)
        stereo << qint16(8000 * std::sin(2 * M_PI * 440 * i / 48000)) << qint16(8000 * std::sin(2 * M_PI * 660 * i / 48000));
    QVERIFY(recorder.setInput(waveFile(bytesOf(stereo), 2, 48000)));
    MessageBoxCatcher boxes;

    const QString output = outputDir.filePath(QStringLiteral("stereo.mp3"));
    recorder.saveAs(output);

    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.icons[0], QMessageBox::Information);
    const Decoded decoded = decode(output);
    QCOMPARE(decoded.sampleRate, 48000);
    QCOMPARE(decoded.channels, 2);
    QCOMPARE(decoded.samples.size(), stereo.size());
    QVERIFY(correlation(stereo, decoded.samples) > 0.95);
}

void TestRecorder::missingInputEndsTheProgram()
{
    QTemporaryDir outputDir;
    // No setInput, so temp.wav does not exist.
    Recorder recorder;
    MessageBoxCatcher boxes;

    recorder.saveAs(outputDir.filePath(QStringLiteral("speech.mp3")));

    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.texts[0], QStringLiteral("Could not find input file: temp.wav"));
    QCOMPARE(boxes.owners[0], &recorder.form); // in front of the recorder, which stays on top
    QVERIFY(!recorder.form.isVisible());
    QCOMPARE(filesIn(outputDir.path()), QStringList());
    QCOMPARE(filesIn(recorder.inputDirectory()), QStringList());
}

void TestRecorder::outputNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // A file part without a dot gets .mp3. A dot in a directory name does not count, and an
    // existing extension of any kind is kept.
    QTest::newRow("no dot gets .mp3") << QStringLiteral("speech") << QStringLiteral("speech.mp3");
    QTest::newRow("with an extension") << QStringLiteral("speech.mp3") << QStringLiteral("speech.mp3");
    QTest::newRow("another extension stays") << QStringLiteral("speech.audio") << QStringLiteral("speech.audio");
    QTest::newRow("dot in the directory only") << QStringLiteral("my.files/speech") << QStringLiteral("my.files/speech.mp3");
}

void TestRecorder::outputNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QTemporaryDir outputDir;
    // my.files must exist for the dotted-directory row to be written.
    QVERIFY(QDir(outputDir.path()).mkpath(QStringLiteral("my.files")));
    Recorder recorder;
    QVERIFY(recorder.setInput(waveFile(bytesOf(silenceThenTone(0.1)))));
    MessageBoxCatcher boxes;

    recorder.saveAs(outputDir.filePath(chosen));

    // FOutputFile holds the name after the extension rule, and it is the file written.
    QCOMPARE(recorder.form.FOutputFile, outputDir.filePath(written));
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.texts[0], QStringLiteral("Your MP3 File has been saved as ") + outputDir.filePath(written));
    QVERIFY(QFileInfo(outputDir.filePath(written)).size() > 0);
}

// The first Save As proposes nothing; once a conversion has failed, the window stays
// open and Save As proposes temp.mp3 beside temp.wav.
void TestRecorder::proposalsAndRetryAfterFailure()
{
    QTemporaryDir outputDir;
    Recorder recorder;
    // 1000 bytes of 8-bit samples: a well-formed WAVE file refused for its sample size.
    QVERIFY(recorder.setInput(waveFile(QByteArray(1000, '\x80'), 1, rate, 8)));
    MessageBoxCatcher boxes;

    recorder.saveAs(outputDir.filePath(QStringLiteral("first.mp3")));

    // Nothing is proposed on the first Save As, so the dialog's selection is a directory.
    QVERIFY(QFileInfo(recorder.proposed).isDir());
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.icons[0], QMessageBox::Critical);
    QCOMPARE(boxes.texts[0], QStringLiteral("temp.wav is not a 16-bit PCM WAVE file: its samples have 8 bits."));
    QVERIFY(recorder.form.isVisible());
    QVERIFY(recorder.form.BitBtn2->isEnabled());
    QCOMPARE(filesIn(outputDir.path()), QStringList());

    // A valid input replaces the refused one. The retry proposes temp.mp3 beside temp.wav and
    // writes only second.mp3.
    QVERIFY(recorder.setInput(waveFile(bytesOf(silenceThenTone(0.5)))));
    recorder.saveAs(outputDir.filePath(QStringLiteral("second.mp3")));

    QCOMPARE(recorder.proposed, recorder.inputDirectory() + QStringLiteral("temp.mp3"));
    QCOMPARE(boxes.texts.size(), 2);
    QCOMPARE(boxes.icons[1], QMessageBox::Information);
    QCOMPARE(filesIn(outputDir.path()), QStringList{QStringLiteral("second.mp3")});
}

void TestRecorder::failureLeavesExistingFileAlone_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("message");
    // Ten seconds of tone: more MP3 than the small file system holds.
    const QByteArray tone = waveFile(bytesOf(silenceThenTone(10)));
    QTest::newRow("unwritable directory") << QStringLiteral("read-only") << tone << QStringLiteral("Cannot create ");
    QTest::newRow("full disk") << QStringLiteral("full") << tone << QStringLiteral("Write Error");
    QTest::newRow("input not a wave file") << QStringLiteral("writable") << QByteArray("not a wave file")
                                           << QStringLiteral("temp.wav is not");
    // A reader that stopped writing part-way: the header claims all ten seconds.
    QTest::newRow("input shorter than its header") << QStringLiteral("writable") << tone.left(tone.size() / 10)
                                                   << QStringLiteral("Read Error");
    // A valid header whose data chunk is empty.
    QTest::newRow("input without sound") << QStringLiteral("writable") << waveFile({})
                                         << QStringLiteral("temp.wav holds no sound to convert");
}

// A conversion that fails leaves a file of the chosen name as it was, no partial
// or temporary file beside it, and the window open for another try.
void TestRecorder::failureLeavesExistingFileAlone()
{
    QFETCH(QString, place);
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    QTemporaryDir writable;
    // Only the read-only and full rows mount the 64k file system; the writable row uses a
    // temporary directory.
    std::optional<SmallFileSystem> fileSystem;
    if (place != QLatin1String("writable")) {
        fileSystem.emplace("size=64k,mode=0755");
        if (!fileSystem->isMounted())
            QSKIP("This case mounts a small file system, which needs root (CAP_SYS_ADMIN).");
    }
    const QString directory = fileSystem ? fileSystem->path() : writable.path();
    const QString existing = QDir(directory).filePath(QStringLiteral("speech.mp3"));
    const QByteArray original("an MP3 file the user wants to keep");
    // The file to keep is written before the file system turns read-only.
    QVERIFY(writeFile(existing, original));
    if (place == QLatin1String("read-only"))
        QVERIFY(fileSystem->makeReadOnly());

    Recorder recorder;
    QVERIFY(recorder.setInput(input));
    MessageBoxCatcher boxes;

    recorder.saveAs(existing);

    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.icons[0], QMessageBox::Critical);
    // Messages are matched by their start only.
    QVERIFY2(boxes.texts[0].startsWith(message), qPrintable(boxes.texts[0]));
    QVERIFY(recorder.form.isVisible());
    QCOMPARE(contentsOf(existing), original);
    // Exactly the original file remains, with no partial or temporary file beside it.
    QCOMPARE(filesIn(directory), QStringList{QStringLiteral("speech.mp3")});

    // The user may try again elsewhere; the gauge starts again from nothing.
    const int progressAtFailure = recorder.form.Gauge1->value();
    QVERIFY(recorder.setInput(waveFile(bytesOf(silenceThenTone(1)))));
    // Stays -1 until the watcher's first timeout during the retry reads the gauge, which must then
    // be 0.
    int progressAtStart = -1;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&] {
        if (progressAtStart < 0)
            progressAtStart = recorder.form.Gauge1->value();
    });
    // Interval 0 fires whenever events are processed, including during the conversion.
    watcher.start(0);
    QTemporaryDir elsewhere;
    recorder.saveAs(elsewhere.filePath(QStringLiteral("speech.mp3")));
    QCOMPARE(boxes.texts.size(), 2);
    QCOMPARE(boxes.icons[1], QMessageBox::Information);
    QCOMPARE(progressAtStart, 0);
    QVERIFY(progressAtFailure > 0 || place != QLatin1String("full"));
}

// While a conversion runs the window handles its events: the gauge moves, Save As
// cannot start a second conversion, and Close abandons this one.
void TestRecorder::closingAbandonsTheConversion()
{
    QTemporaryDir outputDir;
    Recorder recorder;
    // 22050 + 2646000 samples, 5336100 data bytes: long enough to interrupt part-way.
    const QByteArray wave = waveFile(bytesOf(silenceThenTone(60)));
    QVERIFY(recorder.setInput(wave));
    MessageBoxCatcher boxes;
    int progressWhenClosed = 0;
    bool saveAsEnabled = true;
    QTimer closer;
    // On the first timeout that sees progress, it records the gauge and whether Save As is
    // enabled, then clicks Close. The non-zero progressWhenClosed keeps it from clicking twice.
    connect(&closer, &QTimer::timeout, [&] {
        if (recorder.form.Gauge1->value() > 0 && !progressWhenClosed) {
            progressWhenClosed = recorder.form.Gauge1->value();
            saveAsEnabled = recorder.form.BitBtn2->isEnabled();
            QTest::mouseClick(recorder.form.BitBtn3, Qt::LeftButton);
        }
    });
    closer.start(0);

    recorder.saveAs(outputDir.filePath(QStringLiteral("speech.mp3")));

    QVERIFY(progressWhenClosed > 0);
    // Below the data size, so the conversion was interrupted rather than finished.
    QVERIFY(progressWhenClosed < wave.size() - 44);
    QVERIFY(!saveAsEnabled);
    QVERIFY(!recorder.form.isVisible());
    // Abandoning shows no box and leaves no output file.
    QCOMPARE(boxes.texts.size(), 0);
    QCOMPARE(filesIn(outputDir.path()), QStringList());
}

LECTERN_TEST_MAIN_APPLICATION(TestRecorder, NeedsDisplay)

#include "tst_recorder.moc"
