/*
 * Drives the reader window's Save To MP3 command, by Ctrl+M or by calling SaveToMP3() directly,
 * and checks three things: the WAV file it renders, the state it restores afterwards, and the
 * pelvane program it launches. Before a test starts the reader, the test copies the argdump test
 * program beside the reader's executable under the name pelvane. When launched, that copy writes a
 * record of how it was started into the file named by ARGDUMP_OUT. init points ARGDUMP_OUT at the
 * same path in m_out before every test. Other cases use read-only directories and redirected XDG
 * paths to move or block temp.wav, and MessageBoxCatcher collects the boxes the reader shows.
 */
#include "lecternerror.h"
#include "messageboxcatcher.h"
#include "readerfixture.h"
#include "readonlydir.h"
#include "scopedenvironment.h"
#include "soxi.h"
#include "testenvironment.h"

#include <QTimer>
#include <QTextEdit>

// Save To MP3 renders the text into temp.wav beside the reader and starts the recorder.
class TestSaveToMp3 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void savesTheWholeTextAndStartsTheRecorder();
    void failedRenderingRestoresCursorAndOutput();
    void readOnlyProgramDirectoryRendersIntoTheCache();
    void recorderThatCannotStartIsReported();
    void nothingToSaveWritesNothing_data();
    void nothingToSaveWritesNothing();

private:
    static QByteArray recorderStandIn();
    [[nodiscard]] static bool installRecorderStandIn(const QString &exeDir);

    // Lives as long as the test object, so every test shares one launch-file path; init only
    // deletes the file.
    QTemporaryDir m_out;
};

void TestSaveToMp3::init()
{
    QVERIFY(m_out.isValid());
    // Removing the old record means a later QTRY_VERIFY(launched.exists()) can only pass on a
    // launch made by the current test.
    QFile::remove(m_out.filePath(QStringLiteral("launched")));
    // Set before any reader starts, so every launch of pelvane sees where to write its record.
    qputenv("ARGDUMP_OUT", m_out.filePath(QStringLiteral("launched")).toLocal8Bit());
}

// A program that records how it was started stands in for the recorder.
QByteArray TestSaveToMp3::recorderStandIn()
{
    // binDir() has to end with a separator, since the relative part is appended to it directly.
    QFile argdump(TestEnvironment::binDir() + QStringLiteral("../tests/argdump"));
    // An unreadable argdump gives an empty array; installRecorderStandIn then fails, because
    // writing zero bytes returns 0 and its check treats <= 0 as failure.
    return argdump.open(QIODevice::ReadOnly) ? argdump.readAll() : QByteArray();
}

bool TestSaveToMp3::installRecorderStandIn(const QString &exeDir)
{
    QFile pelvane(exeDir + QStringLiteral("pelvane"));
    if (!pelvane.open(QIODevice::WriteOnly) || pelvane.write(recorderStandIn()) <= 0)
        return false;
    // Closing flushes the written bytes before the permissions change.
    pelvane.close();
    // A newly created file has no execute bit, so without this the reader could not launch
    // pelvane.
    return pelvane.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestSaveToMp3::savesTheWholeTextAndStartsTheRecorder()
{
    ReaderFixture reader("[Options]\nWatchClipboard=0\n");
    // Installed before start() so that pelvane is already in place when the command runs.
    QVERIFY(installRecorderStandIn(reader.exeDir()));
    QVERIFY(reader.start());
    TfrmBrowser *w = reader.window();
    w->activateWindow();
    // Key clicks go to the active window; waiting here makes sure Ctrl+M reaches the reader.
    QVERIFY(QTest::qWaitForWindowActive(w));
    const QString wave = reader.exeDir() + QStringLiteral("temp.wav");

    w->reText->setPlainText(QStringLiteral("This is the first saved text. It has two sentences, and it is the longer one."));
    // The render finishes before keyClick returns: temp.wav is checked straight away, with no
    // wait.
    QTest::keyClick(w, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(QFileInfo::exists(wave));
    // Expected format: 44100 Hz, one channel, 16-bit signed integer PCM.
    QCOMPARE(soxi(QStringLiteral("-r"), wave), QStringLiteral("44100"));
    QCOMPARE(soxi(QStringLiteral("-c"), wave), QStringLiteral("1"));
    QCOMPARE(soxi(QStringLiteral("-b"), wave), QStringLiteral("16"));
    QCOMPARE(soxi(QStringLiteral("-e"), wave), QStringLiteral("Signed Integer PCM"));
    const double first = soxi(QStringLiteral("-D"), wave).toDouble();
    // Two sentences should last more than 2.5 seconds; the measured duration is printed if they do
    // not.
    QVERIFY2(first > 2.5, qPrintable(QString::number(first)));
    // No override cursor left, no audio output stream left set, clipboard timer running; the
    // failure case checks the same three things.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(w->spVoice()->AudioOutputStream(), nullptr);
    QVERIFY(w->timWatchClipboard->isActive());

    QFile launched(m_out.filePath(QStringLiteral("launched")));
    // The launch happens asynchronously, so the test polls for it.
    QTRY_VERIFY(launched.exists());
    QVERIFY(launched.open(QIODevice::ReadOnly));
    // The record equals the program directory without its trailing slash.
    QCOMPARE(QString::fromUtf8(launched.readAll()), reader.exeDir().chopped(1));

    launched.close();
    // Deleting the record lets the second launch be detected on its own.
    QVERIFY(launched.remove());
    w->reText->setPlainText(QStringLiteral("Short."));
    w->SaveToMP3();
    const double second = soxi(QStringLiteral("-D"), wave).toDouble();
    // Shows that temp.wav was overwritten: if the first file lasted 3.0 s, "Short." has to come
    // out under 1.5 s.
    QVERIFY2(second > 0 && second < first / 2, qPrintable(QString::number(second)));
    // The recorder is started again; waited for, so that it does not write into the next test.
    QTRY_VERIFY(launched.exists());
}

void TestSaveToMp3::failedRenderingRestoresCursorAndOutput()
{
    QList<QPair<QString, QByteArray>> files = ReaderFixture::assetFiles();
    files.append({QStringLiteral("pelvane"), recorderStandIn()});
    ReadOnlyDir dir(files);
    QVERIFY2(dir.isValid(), "could not make a read-only directory");
    // The user's directories, where the files move from a read-only program directory,
    // cannot be written either.
    ScopedEnvironment environment;
    // Config and cache both point into the read-only directory, so the fallback location cannot be
    // written either.
    environment.set("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    environment.set("XDG_CACHE_HOME", QFile::encodeName(dir.path()));
    // Also answers the box about the settings that cannot be saved when the window closes.
    MessageBoxCatcher boxes;
    // The directory is given with a trailing slash, the same form exeDir() has.
    ReaderFixture reader(ReaderFixture::InDirectory{dir.path() + QLatin1Char('/')});
    QVERIFY(reader.start());
    TfrmBrowser *w = reader.window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));

    // The press is queued so that it runs inside the event loop that QTRY_COMPARE spins; if it
    // were sent here, the box it raises would hold this function up.
    QTimer::singleShot(0, w, [w] { QTest::keyClick(w, Qt::Key_M, Qt::ControlModifier); });
    QTRY_COMPARE(boxes.texts.size(), 1);
    // The box names XDG_CACHE_HOME/lectern/temp.wav, which shows the reader tried the cache after
    // the program directory.
    QVERIFY2(boxes.texts.first().contains(dir.filePath(QStringLiteral("lectern/temp.wav"))), qPrintable(boxes.texts.first()));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(w->spVoice()->AudioOutputStream(), nullptr);
    QVERIFY(w->timWatchClipboard->isActive());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("lectern/temp.wav"))));
    // Absence cannot be polled, so a fixed half-second wait has to pass without a launch record
    // appearing.
    QTest::qWait(500);
    QVERIFY(!QFileInfo::exists(m_out.filePath(QStringLiteral("launched"))));
}

// As installed for the whole system: temp.wav goes to the user's cache directory, and the
// recorder is still started from the program directory.
void TestSaveToMp3::readOnlyProgramDirectoryRendersIntoTheCache()
{
    QList<QPair<QString, QByteArray>> files = ReaderFixture::assetFiles();
    files.append({QStringLiteral("pelvane"), recorderStandIn()});
    ReadOnlyDir dir(files, {QStringLiteral("pelvane")});
    QVERIFY2(dir.isValid(), "could not make a read-only directory");
    QTemporaryDir home;
    ScopedEnvironment environment;
    environment.set("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    environment.set("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
    ReaderFixture reader(ReaderFixture::InDirectory{dir.path() + QLatin1Char('/')});
    QVERIFY(reader.start());
    TfrmBrowser *w = reader.window();

    w->reText->setPlainText(QStringLiteral("Saved from a system install."));
    w->SaveToMP3();
    // With a read-only program directory, temp.wav lands under XDG_CACHE_HOME in a lectern
    // subdirectory.
    const QString wave = home.filePath(QStringLiteral("cache/lectern/temp.wav"));
    QVERIFY(QFileInfo::exists(wave));
    QVERIFY2(soxi(QStringLiteral("-D"), wave).toDouble() > 0.5, qPrintable(wave));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("temp.wav"))));
    QFile launched(m_out.filePath(QStringLiteral("launched")));
    QTRY_VERIFY(launched.exists());
    QVERIFY(launched.open(QIODevice::ReadOnly));
    // pelvane still runs from the read-only program directory, whose path is recorded without a
    // trailing slash.
    QCOMPARE(QString::fromUtf8(launched.readAll()), dir.path());
}

// The speech is saved, and the user is told why the recorder did not come up.
void TestSaveToMp3::recorderThatCannotStartIsReported()
{
    // Nothing is installed, so no pelvane exists beside the reader.
    ReaderFixture reader("[Options]\nWatchClipboard=0\n");
    QVERIFY(reader.start());
    TfrmBrowser *w = reader.window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    MessageBoxCatcher boxes;

    w->reText->setPlainText(QStringLiteral("Saved for a recorder that is not there."));
    // Queued for the same reason as in the failed-render case: the report box is shown during the
    // press.
    QTimer::singleShot(0, w, [w] { QTest::keyClick(w, Qt::Key_M, Qt::ControlModifier); });
    QTRY_COMPARE(boxes.texts.size(), 1);
    const QString told = boxes.texts.first();
    QVERIFY2(told.contains(reader.exeDir() + QStringLiteral("pelvane")), qPrintable(told));
    // The full path comes first, then this phrase followed by the reason the start failed.
    QVERIFY2(told.contains(QStringLiteral("could not be started: ")), qPrintable(told));
    // The render happens before the launch is tried, so a failed launch still leaves the saved
    // speech.
    QVERIFY(QFileInfo::exists(reader.exeDir() + QStringLiteral("temp.wav")));
}

void TestSaveToMp3::nothingToSaveWritesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    // Text made only of white space counts as no text.
    QTest::newRow("white space") << QStringLiteral(" \n\t ");
}

void TestSaveToMp3::nothingToSaveWritesNothing()
{
    QFETCH(QString, text);
    ReaderFixture reader("[Options]\nWatchClipboard=0\n");
    QVERIFY(installRecorderStandIn(reader.exeDir()));
    QVERIFY(reader.start());
    MessageBoxCatcher boxes;

    reader.window()->reText->setPlainText(text);
    reader.window()->SaveToMP3();

    // Exactly one box, with exactly this text.
    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("There is no text to save.")});
    // Nothing was started: Save To MP3 returned before any launch.
    QVERIFY(!QFileInfo::exists(reader.exeDir() + QStringLiteral("temp.wav")));
}

LECTERN_TEST_MAIN_APPLICATION(TestSaveToMp3, NeedsDisplay | NeedsAudio)

#include "tst_savetomp3.moc"
