/*
 * Starts the reader through ReaderFixture with chosen config.dat contents and checks how stored
 * options reach the window, its options form and the voice engine. It also checks what finish or
 * close writes back. The data rows of storedValuesAreLoaded cover decimal, 0x, 0X and $
 * hexadecimal, junk, empty and non-zero values, and numbers past the sliders' ends. The last two
 * tests use ReadOnlyDir and an XDG_CONFIG_HOME set through ScopedEnvironment to see where settings
 * go when the program directory cannot be written. MessageBoxCatcher collects the boxes shown
 * while saving.
 */
#include "messageboxcatcher.h"
#include "readerfixture.h"
#include "readonlydir.h"
#include "scopedenvironment.h"
#include "tfrmoptions.h"
#include "testenvironment.h"
#include "paintbox.h"
#include "win32color.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QTextEdit>

// The reader's settings as the user sees them: loaded into the window when it is shown,
// saved from it when it closes.
class TestReaderSettings : public QObject
{
    Q_OBJECT

private slots:
    void firstStartShowsDefaultsAndSavesAllKeys();
    void storedValuesAreLoaded_data();
    void storedValuesAreLoaded();
    void outOfRangeRateIsSavedClamped();
    void refusedSaveIsReportedAndWindowCloses();
    void readOnlyProgramDirectoryKeepsSettingsUnderXdg();
};

void TestReaderSettings::firstStartShowsDefaultsAndSavesAllKeys()
{
    // A fixture given no options: the window must show every default.
    ReaderFixture reader;
    QVERIFY(reader.start());
    TfrmBrowser *w = reader.window();

    QCOMPARE(w->frmOptions()->shpMainScreenColor->brushColor(), Win32Color::InfoBackground);
    QCOMPARE(w->reText->palette().color(QPalette::Base), QApplication::palette().color(QPalette::ToolTipBase));
    QVERIFY(w->chkWatchClipboard->isChecked());
    QVERIFY(w->frmOptions()->chkShowAvatar->isChecked());
    // Rate slider at 0 and volume slider at 50, with the engine holding the same numbers.
    QCOMPARE(w->tbRate->value(), 0);
    QCOMPARE(w->tbVolume->value(), 50);
    QCOMPARE(w->spVoice()->Rate(), 0);
    QCOMPARE(w->spVoice()->Volume(), 50);
    // Before a voice is chosen, one that speaks the user's language (English here).
    const int voice = w->cbVoices->currentIndex();
    QVERIFY(w->spVoice()->Voice()->GetAttribute(QStringLiteral("Language")).startsWith(QStringLiteral("en")));

    reader.finish();
    // finish writes every key under [Options] in this order, although none was stored;
    // SelectedVoice is the index read before finishing.
    QCOMPARE(reader.configDat(), QByteArray("[Options]\nMainScreenColor=-2147483624\nWatchClipboard=1\nShowAvatar=1\n"
                                            "VoiceRate=0\nVoiceVolume=50\nSelectedVoice=")
                                     + QByteArray::number(voice) + "\n");
}

void TestReaderSettings::storedValuesAreLoaded_data()
{
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<int>("color");
    QTest::addColumn<bool>("watch");
    QTest::addColumn<bool>("avatar");
    QTest::addColumn<int>("ratePosition");
    QTest::addColumn<int>("volumePosition");
    QTest::addColumn<int>("engineRate");
    QTest::addColumn<int>("engineVolume");
    // Rows without a usable color expect this default.
    const int tip = Win32Color::InfoBackground;

    // Slider position and engine value differ: rate position 4 gives engine rate -4, volume
    // position 30 gives engine volume 70.
    QTest::newRow("decimal") << QByteArray("MainScreenColor=255\nWatchClipboard=0\nShowAvatar=0\nVoiceRate=4\nVoiceVolume=30")
                             << 255 << false << false << 4 << 30 << -4 << 70;
    // Both 0x and 0X prefixes read as hexadecimal, so 0X0A is a volume of 10.
    QTest::newRow("0x hex") << QByteArray("MainScreenColor=0x00FF00\nVoiceRate=0x3\nVoiceVolume=0X0A")
                            << 0xFF00 << true << true << 3 << 10 << -3 << 90;
    // A leading $ is hexadecimal too; $0 is zero, so clipboard watching is off.
    QTest::newRow("dollar hex") << QByteArray("MainScreenColor=$FF0000\nWatchClipboard=$0")
                                << 0xFF0000 << false << true << 0 << 50 << 0 << 50;
    // Values in none of the accepted number forms, 1e2 included, fall back to the defaults.
    QTest::newRow("junk") << QByteArray("MainScreenColor=red\nWatchClipboard=yes\nShowAvatar=no\nVoiceRate=fast\nVoiceVolume=1e2")
                          << tip << true << true << 0 << 50 << 0 << 50;
    // Empty values count as missing.
    QTest::newRow("empty") << QByteArray("MainScreenColor=\nWatchClipboard=\nShowAvatar=\nVoiceRate=\nVoiceVolume=")
                           << tip << true << true << 0 << 50 << 0 << 50;
    // Any non-zero number, negative ones too, reads as true.
    QTest::newRow("any non-zero is true") << QByteArray("WatchClipboard=-3\nShowAvatar=2")
                                          << tip << true << true << 0 << 50 << 0 << 50;
    // Clamped to the sliders' ends: the top of each is its design position, so the
    // engine keeps its own rate (0) and volume (100).
    QTest::newRow("huge") << QByteArray("VoiceRate=-99999\nVoiceVolume=99999999999")
                          << tip << true << true << -10 << 50 << 0 << 50;
    QTest::newRow("design positions") << QByteArray("VoiceRate=-10\nVoiceVolume=100")
                                      << tip << true << true << -10 << 100 << 0 << 100;
    // Past the sliders' ends: rate 25 is clamped to position 10 and volume -5 to position 0.
    QTest::newRow("past the bottom") << QByteArray("VoiceRate=25\nVoiceVolume=-5")
                                     << tip << true << true << 10 << 0 << -10 << 100;
}

void TestReaderSettings::storedValuesAreLoaded()
{
    QFETCH(QByteArray, options);
    QFETCH(int, color);
    QFETCH(bool, watch);
    QFETCH(bool, avatar);
    QFETCH(int, ratePosition);
    QFETCH(int, volumePosition);
    QFETCH(int, engineRate);
    QFETCH(int, engineVolume);

    // The row's keys go into an [Options] section.
    ReaderFixture reader("[Options]\n" + options + "\n");
    QVERIFY(reader.start());
    TfrmBrowser *w = reader.window();

    QCOMPARE(w->frmOptions()->shpMainScreenColor->brushColor(), color);
    // The stored color, converted by Win32Color::toQColor, becomes the text area's base color.
    QCOMPARE(w->reText->palette().color(QPalette::Base), Win32Color::toQColor(color));
    QCOMPARE(w->chkWatchClipboard->isChecked(), watch);
    QCOMPARE(w->frmOptions()->chkShowAvatar->isChecked(), avatar);
    // ShowAvatar sets both the options checkbox and whether pbMic is visible.
    QCOMPARE(w->pbMic->isVisible(), avatar);
    QCOMPARE(w->tbRate->value(), ratePosition);
    QCOMPARE(w->tbVolume->value(), volumePosition);
    QCOMPARE(w->spVoice()->Rate(), engineRate);
    QCOMPARE(w->spVoice()->Volume(), engineVolume);
}

void TestReaderSettings::outOfRangeRateIsSavedClamped()
{
    // A key the reader does not know must survive the save next to the clamped rate.
    ReaderFixture reader("[Options]\nVoiceRate=25\nSomethingNewer=keep me\n");
    QVERIFY(reader.start());
    reader.finish();
    const QByteArray saved = reader.configDat();
    // Saved as 10, the clamped slider value, not the stored 25.
    QVERIFY2(saved.contains("\nVoiceRate=10\n"), saved.constData());
    QVERIFY2(saved.contains("\nSomethingNewer=keep me\n"), saved.constData());
}

// The program's directory is read-only, and so is the XDG directory its settings move to.
void TestReaderSettings::refusedSaveIsReportedAndWindowCloses()
{
    // The fixture's asset files plus a config.dat with VoiceRate=2, all placed in a directory
    // ReadOnlyDir makes unwritable.
    QList<QPair<QString, QByteArray>> files = ReaderFixture::assetFiles();
    files.append({QStringLiteral("lectern/config.dat"), QByteArray("[Options]\nVoiceRate=2\n")});
    ReadOnlyDir dir(files);
    QVERIFY2(dir.isValid(), "could not make a read-only directory");
    ScopedEnvironment environment;
    // XDG_CONFIG_HOME points into the same read-only directory, so the other place to save is
    // refused too.
    environment.set("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    ReaderFixture reader(ReaderFixture::InDirectory{dir.path() + QLatin1Char('/')});
    QVERIFY(reader.start());
    // Loading still works: the stored rate 2 reaches the slider.
    QCOMPARE(reader.window()->tbRate->value(), 2);

    MessageBoxCatcher boxes;
    // Closing must succeed and hide the window even though saving fails, showing exactly one box
    // whose text begins with the config path.
    QVERIFY(reader.window()->close());
    QVERIFY(!reader.window()->isVisible());
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().startsWith(QStringLiteral("Unable to write to %1: ").arg(reader.configPath())),
             qPrintable(boxes.texts.first()));
    // The refused save leaves the file as it was.
    QCOMPARE(reader.configDat(), QByteArray("[Options]\nVoiceRate=2\n"));
}

// As installed for the whole system: each user's settings live in their XDG
// configuration directory, and nothing is written beside the program.
void TestReaderSettings::readOnlyProgramDirectoryKeepsSettingsUnderXdg()
{
    ReadOnlyDir dir(ReaderFixture::assetFiles());
    QVERIFY2(dir.isValid(), "could not make a read-only directory");
    QTemporaryDir home;
    ScopedEnvironment environment;
    // A fresh XDG_CONFIG_HOME under a temporary home; the reader must create lectern/config.dat
    // inside it.
    environment.set("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    const QString configPath = home.filePath(QStringLiteral("config/lectern/config.dat"));
    {
        ReaderFixture reader(ReaderFixture::InDirectory{dir.path() + QLatin1Char('/')});
        QVERIFY(reader.start());
        // With the program directory read-only, configPath resolves to the XDG file.
        QCOMPARE(reader.configPath(), configPath);
        reader.window()->tbRate->setValue(3);
        MessageBoxCatcher boxes;
        reader.finish();
        // Saving there shows no message box.
        QCOMPARE(boxes.texts, QStringList());
    }
    QFile saved(configPath);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY2(saved.readAll().contains("\nVoiceRate=3\n"), qPrintable(configPath));
    // Nothing is written beside the program.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("config.dat"))));

    // A second start from the same directory reads the XDG file back.
    ReaderFixture again(ReaderFixture::InDirectory{dir.path() + QLatin1Char('/')});
    QVERIFY(again.start());
    QCOMPARE(again.window()->tbRate->value(), 3);
}

LECTERN_TEST_MAIN_APPLICATION(TestReaderSettings, SpeaksWithStandIn)

#include "tst_readersettings.moc"
