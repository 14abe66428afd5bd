/*
 * Exercises ReaderSettings directly on a config.dat written into one temporary directory by the
 * write helper. It covers each group of options the class reads and writes: the [Options] values,
 * the [View] reading-view state, the [Speech], [Pronunciation] and [Pitch] speech options, and the
 * [Desktop] shortcut and tray options. Load tests feed hand-written files through data rows and
 * compare the parsed structs with defaults and clamped ranges. Round-trip tests save, load again,
 * and check that other sections and unknown keys survive the write. Each write truncates the file
 * first, so no test sees another's content.
 */
#include "lecternerror.h"
#include "textzoom.h"
#include "readersettings.h"
#include "testenvironment.h"
#include "win32color.h"

#include <QFile>
#include <QTemporaryDir>

// The reader's keys in config.dat, without any window.
class TestReaderSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void loadsDefaultsEncodingsAndRanges_data();
    void loadsDefaultsEncodingsAndRanges();
    void savesTheSixKeysInOrderAndKeepsOthers();
    void loadsTheViewWithDefaultsAndRanges_data();
    void loadsTheViewWithDefaultsAndRanges();
    void viewRoundTripKeepsOptions();
    void speechOptionsRoundTrip();
    void speechOptionsOfOlderOrHandEditedFiles_data();
    void speechOptionsOfOlderOrHandEditedFiles();
    void desktopOptionsOfOlderOrHandEditedFiles_data();
    void desktopOptionsOfOlderOrHandEditedFiles();
    void desktopOptionsRoundTrip();

private:
    // Writes content to config.dat in m_dir, replacing any earlier file, and returns its path; an
    // empty string means the open or the full write failed.
    QString write(const QByteArray &content);

    // One directory for the whole test object, so every test overwrites the same config.dat.
    QTemporaryDir m_dir;
};

QString TestReaderSettingsStore::write(const QByteArray &content)
{
    const QString fileName = m_dir.filePath(QStringLiteral("config.dat"));
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return QString();
    return fileName;
}

void TestReaderSettingsStore::loadsDefaultsEncodingsAndRanges_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("color");
    QTest::addColumn<bool>("watch");
    QTest::addColumn<bool>("avatar");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("voice");
    // Whether selectedVoice() holds a value, which is separate from the -1 that Values reports for
    // an unknown voice.
    QTest::addColumn<bool>("voiceStored");

    // An empty file gives every default and no stored voice, shown as -1.
    QTest::newRow("empty file") << QByteArray() << Win32Color::InfoBackground << true << true << 0 << 50 << -1 << false;
    QTest::newRow("stored")
        << QByteArray("[Options]\nMainScreenColor=255\nWatchClipboard=0\nShowAvatar=0\nVoiceRate=-4\nVoiceVolume=80\nSelectedVoice=7\n")
        << 255 << false << false << -4 << 80 << 7 << true;
    // $1e is hexadecimal for 30 and 0X2 for 2.
    QTest::newRow("hexadecimal") << QByteArray("[Options]\nMainScreenColor=0xFF00\nVoiceVolume=$1e\nSelectedVoice=0X2\n")
                                 << 0xFF00 << true << true << 0 << 30 << 2 << true;
    // Rate 25 is clamped to 10 and volume -3 to 0.
    QTest::newRow("out of range") << QByteArray("[Options]\nVoiceRate=25\nVoiceVolume=-3\n")
                                  << Win32Color::InfoBackground << true << true << 10 << 0 << -1 << false;
    // SelectedVoice=English loads as -1, yet selectedVoice() still holds a value; in the rows
    // without the key it does not.
    QTest::newRow("not numbers") << QByteArray("[Options]\nWatchClipboard=yes\nVoiceRate=fast\nSelectedVoice=English\n")
                                 << Win32Color::InfoBackground << true << true << 0 << 50 << -1 << true;
    // Keys outside [Options] are ignored.
    QTest::newRow("other section") << QByteArray("[Other]\nVoiceRate=5\n")
                                   << Win32Color::InfoBackground << true << true << 0 << 50 << -1 << false;
}

void TestReaderSettingsStore::loadsDefaultsEncodingsAndRanges()
{
    QFETCH(QByteArray, file);
    const QString fileName = write(file);
    QVERIFY(!fileName.isEmpty());
    const ReaderSettings settings(fileName);
    const ReaderSettings::Values values = settings.load();
    QTEST(values.mainScreenColor, "color");
    QTEST(values.watchClipboard, "watch");
    QTEST(values.showAvatar, "avatar");
    QTEST(values.voiceRate, "rate");
    QTEST(values.voiceVolume, "volume");
    QTEST(values.selectedVoice, "voice");
    QTEST(settings.selectedVoice().has_value(), "voiceStored");
}

void TestReaderSettingsStore::savesTheSixKeysInOrderAndKeepsOthers()
{
    // A comment line, another section and an unknown key surround the stored rate.
    const QString fileName = write("; mine\n[Other]\nKey=1\n[Options]\nVoiceRate=3\nUnknown=x\n");
    QVERIFY(!fileName.isEmpty());
    ReaderSettings settings(fileName);
    ReaderSettings::Values values;
    values.mainScreenColor = 0x123456;
    values.watchClipboard = false;
    values.voiceRate = -2;
    values.voiceVolume = 100;
    values.selectedVoice = 4;
    // showAvatar keeps the Values default, which is saved as 1 below.
    settings.save(values);

    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Keys already in the file are rewritten where they stand, so VoiceRate=-2 replaces
    // VoiceRate=3 ahead of Unknown. The missing keys are appended to [Options] in a fixed order.
    // 0x123456 is written in decimal as 1193046.
    QCOMPARE(file.readAll(), QByteArray("; mine\n[Other]\nKey=1\n[Options]\nVoiceRate=-2\nUnknown=x\n"
                                        "MainScreenColor=1193046\nWatchClipboard=0\nShowAvatar=1\nVoiceVolume=100\n"
                                        "SelectedVoice=4\n"));
    QCOMPARE(settings.load().voiceRate, -2);
}

void TestReaderSettingsStore::loadsTheViewWithDefaultsAndRanges_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("readingView");
    QTest::addColumn<int>("textSize");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("maximized");

    // View keys are read only from [View]; left in [Options] they give the defaults: reading view
    // off, text size 10, no size, not maximized.
    QTest::newRow("file of an older reader")
        << QByteArray("[Options]\nVoiceRate=3\nTextSize=20\nReadingView=1\n") << false << 10 << QSize() << false;
    QTest::newRow("stored")
        << QByteArray("[View]\nReadingView=1\nTextSize=16\nReadingViewWidth=900\nReadingViewHeight=600\nReadingViewMaximized=1\n")
        << true << 16 << QSize(900, 600) << true;
    // Text sizes are clamped to TextZoom::Smallest and TextZoom::Largest.
    QTest::newRow("text too small") << QByteArray("[View]\nTextSize=1\n") << false << TextZoom::Smallest << QSize() << false;
    QTest::newRow("text too large") << QByteArray("[View]\nTextSize=0x7fffffff\n") << false << TextZoom::Largest << QSize() << false;
    QTest::newRow("not a number") << QByteArray("[View]\nTextSize=big\n") << false << 10 << QSize() << false;
    // A size needs both width and height; a negative width or a height of 99999 is also refused,
    // and the size stays empty.
    QTest::newRow("width only") << QByteArray("[View]\nReadingViewWidth=900\n") << false << 10 << QSize() << false;
    QTest::newRow("negative size") << QByteArray("[View]\nReadingViewWidth=-900\nReadingViewHeight=600\n")
                                   << false << 10 << QSize() << false;
    QTest::newRow("larger than any screen") << QByteArray("[View]\nReadingViewWidth=900\nReadingViewHeight=99999\n")
                                            << false << 10 << QSize() << false;
}

void TestReaderSettingsStore::loadsTheViewWithDefaultsAndRanges()
{
    QFETCH(QByteArray, file);
    const QString fileName = write(file);
    QVERIFY(!fileName.isEmpty());
    const ReaderSettings::View view = ReaderSettings(fileName).loadView();
    QTEST(view.readingView, "readingView");
    QTEST(view.textSize, "textSize");
    QTEST(view.readingViewSize, "size");
    QTEST(view.readingViewMaximized, "maximized");
}

void TestReaderSettingsStore::viewRoundTripKeepsOptions()
{
    // Saving the view must leave [Options] byte for byte as it was and append [View] after it.
    const QByteArray options("[Options]\nMainScreenColor=255\nVoiceRate=3\n");
    const QString fileName = write(options);
    QVERIFY(!fileName.isEmpty());
    ReaderSettings settings(fileName);
    const ReaderSettings::Values before = settings.load();
    ReaderSettings::View view;
    view.readingView = true;
    view.textSize = 24;
    view.readingViewSize = QSize(1024, 700);
    view.readingViewMaximized = true;
    settings.saveView(view);
    const ReaderSettings::View after = settings.loadView();
    QCOMPARE(after.readingView, true);
    QCOMPARE(after.textSize, 24);
    QCOMPARE(after.readingViewSize, QSize(1024, 700));
    QCOMPARE(after.readingViewMaximized, true);
    QCOMPARE(settings.load().mainScreenColor, before.mainScreenColor);
    QCOMPARE(settings.load().voiceRate, 3);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith(options + "[View]\n"));
}

// The list comes back as it was, entries with the characters an INI line or the list's
// own form might trip on included, and a shorter list replaces a longer one.
void TestReaderSettingsStore::speechOptionsRoundTrip()
{
    const QByteArray options("[Options]\nVoiceRate=3\n");
    const QString fileName = write(options);
    QVERIFY(!fileName.isEmpty());
    ReaderSettings settings(fileName);
    ReaderSettings::Speech speech;
    speech.skipAddresses = true;
    speech.voicePerLanguage = false;
    // Each entry is a pattern, a second string and three flags. The second entry holds
    // backslashes, brackets, = and ; with spaces at the ends of its second string. The third holds
    // a non-ASCII letter and an emoji. The fourth has an empty second string and a leading #.
    speech.pronunciation = {
        {QStringLiteral("Dr."), QStringLiteral("Doctor"), false, true, false},
        {QStringLiteral("(\\d+)=(\\d+); [x]"), QStringLiteral("  \\1 equals \\2 "), true, false, true},
        {QStringLiteral("Straße \U0001F600"), QStringLiteral("Strasse smile"), false, false, false},
        {QStringLiteral("#hash"), QString(), false, true, true},
    };
    settings.saveSpeech(speech);
    // Pitch is kept per engine name; a name never saved, such as Speech Dispatcher, reads 0.
    settings.savePitch(QStringLiteral("eSpeak NG"), -4);
    settings.savePitch(QStringLiteral("Flite"), 7);

    const ReaderSettings::Speech loaded = settings.loadSpeech();
    QCOMPARE(loaded.skipAddresses, true);
    QCOMPARE(loaded.voicePerLanguage, false);
    QCOMPARE(loaded.pronunciation, speech.pronunciation);
    QCOMPARE(settings.pitch(QStringLiteral("eSpeak NG")), -4);
    QCOMPARE(settings.pitch(QStringLiteral("Flite")), 7);
    QCOMPARE(settings.pitch(QStringLiteral("Speech Dispatcher")), 0);
    QCOMPARE(settings.load().voiceRate, 3);

    speech.skipAddresses = false;
    speech.voicePerLanguage = true;
    // After dropping the first entry the save must leave three entries, not the old four.
    speech.pronunciation.removeFirst();
    settings.saveSpeech(speech);
    QCOMPARE(settings.loadSpeech().pronunciation, speech.pronunciation);
    QCOMPARE(settings.loadSpeech().skipAddresses, false);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // [Speech] and [Pronunciation] follow the untouched [Options], and the list's lines are
    // numbered from Entry1.
    QVERIFY(file.readAll().startsWith(options + "[Speech]\nSkipAddresses=0\nVoicePerLanguage=1\n[Pronunciation]\nEntry1="));
}

void TestReaderSettingsStore::speechOptionsOfOlderOrHandEditedFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("skip");
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<int>("pitch");

    // A file without speech sections gives skip off, no entries and pitch 0.
    QTest::newRow("older file") << QByteArray("[Options]\nVoiceRate=3\n") << false << QStringList() << 0;
    // Of the five entries only a and e load: Entry2 with pattern (, Entry3 with no tab and Entry4
    // with third field q are left out, while Entry1 with w loads.
    QTest::newRow("bad entries left out")
        << QByteArray("[Speech]\nSkipAddresses=1\n[Pronunciation]\nCount=5\nEntry1=a\tb\tw\nEntry2=(\tx\tr\n"
                      "Entry3=no tab\nEntry4=c\td\tq\nEntry5=e\tf\n")
        << true << QStringList{"a", "e"} << 0;
    // A Count larger than the entries present loads just the entries there.
    QTest::newRow("count beyond the entries") << QByteArray("[Pronunciation]\nCount=99999\nEntry1=a\tb\n")
                                              << false << QStringList{"a"} << 0;
    // Pitch 40 is clamped to 10; a value that is not a number reads 0.
    QTest::newRow("pitch clamped") << QByteArray("[Pitch]\neSpeak NG=40\n") << false << QStringList() << 10;
    QTest::newRow("pitch junk") << QByteArray("[Pitch]\neSpeak NG=high\n") << false << QStringList() << 0;
}

void TestReaderSettingsStore::speechOptionsOfOlderOrHandEditedFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, skip);
    QFETCH(QStringList, patterns);
    QFETCH(int, pitch);

    const ReaderSettings settings(write(file));
    const ReaderSettings::Speech speech = settings.loadSpeech();
    QCOMPARE(speech.skipAddresses, skip);
    // Older files knew one voice for everything; each language has its own from now on.
    QCOMPARE(speech.voicePerLanguage, true);
    QStringList loaded;
    for (const PronunciationEntry &entry : speech.pronunciation)
        loaded.append(entry.pattern);
    QCOMPARE(loaded, patterns);
    QCOMPARE(settings.pitch(QStringLiteral("eSpeak NG")), pitch);
}

void TestReaderSettingsStore::desktopOptionsOfOlderOrHandEditedFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("keepInTray");

    // Ctrl+Alt+S is the default whenever the key is missing or cannot be read.
    const QKeySequence standard(Qt::CTRL | Qt::ALT | Qt::Key_S);
    QTest::newRow("older file") << QByteArray("[Options]\nVoiceRate=3\n") << standard << false;
    QTest::newRow("stored") << QByteArray("[Desktop]\nSpeakSelectionShortcut=Meta+Shift+F9\nKeepInTray=1\n")
                            << QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_F9) << true;
    // An empty value is a stored choice: no shortcut, not the default.
    QTest::newRow("turned off") << QByteArray("[Desktop]\nSpeakSelectionShortcut=\n") << QKeySequence() << false;
    // Ctrl+Blah falls back to the default, and KeepInTray=maybe reads false.
    QTest::newRow("not a key") << QByteArray("[Desktop]\nSpeakSelectionShortcut=Ctrl+Blah\nKeepInTray=maybe\n") << standard << false;
    // A sequence of two chords is refused too, giving the default.
    QTest::newRow("two chords") << QByteArray("[Desktop]\nSpeakSelectionShortcut=Ctrl+K, Ctrl+S\n") << standard << false;
}

void TestReaderSettingsStore::desktopOptionsOfOlderOrHandEditedFiles()
{
    QFETCH(QByteArray, file);
    const QString fileName = write(file);
    QVERIFY(!fileName.isEmpty());
    const ReaderSettings::Desktop desktop = ReaderSettings(fileName).loadDesktop();
    QTEST(desktop.speakSelection, "shortcut");
    QTEST(desktop.keepInTray, "keepInTray");
}

void TestReaderSettingsStore::desktopOptionsRoundTrip()
{
    const QString fileName = write("[Options]\nVoiceRate=3\n");
    QVERIFY(!fileName.isEmpty());
    ReaderSettings settings(fileName);
    // A real shortcut and an empty one must both survive save and load, without the empty one
    // turning into the default.
    for (const QKeySequence &shortcut : {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R), QKeySequence()}) {
        settings.saveDesktop({shortcut, true});
        QCOMPARE(settings.loadDesktop().speakSelection, shortcut);
        QCOMPARE(settings.loadDesktop().keepInTray, true);
    }
    // Saving the desktop options leaves [Options] intact.
    QCOMPARE(settings.load().voiceRate, 3);
}

LECTERN_TEST_MAIN(TestReaderSettingsStore, NeedsNothing)

#include "tst_readersettingsstore.moc"
