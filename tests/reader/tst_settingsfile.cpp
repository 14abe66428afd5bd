#include "inifile.h"
#include "lecternerror.h"
#include "readonlydir.h"
#include "smallfilesystem.h"
#include "testenvironment.h"
#include "win32color.h"

#include <QTemporaryDir>

// config.dat: values read one key at a time, written atomically, unknown lines kept.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void parseInteger_data();
    void parseInteger();
    void readsKeysAndDefaults();
    void writeKeepsEverythingElse();
    void refusedWriteNamesTheFileAndLeavesItAlone();
    void writeOnAFullDiskKeepsTheOldFile();
    void colors_data();
    void colors();

private:
    static QByteArray readAll(const QString &fileName);
};

QByteArray TestSettingsFile::readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestSettingsFile::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    const int d = 1234; // the default
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("positive") << "25" << 25;
    QTest::newRow("negative") << "-10" << -10;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("spaces around") << " 42 " << 42;
    QTest::newRow("0x hex") << "0x10" << 16;
    QTest::newRow("0X hex mixed case") << "0X1f" << 31;
    QTest::newRow("dollar hex") << "$ff" << 255;
    QTest::newRow("system colour") << "0x80000018" << -2147483624;
    QTest::newRow("all bits") << "0xFFFFFFFF" << -1;
    QTest::newRow("hex past 32 bits") << "0x100000000" << d;
    QTest::newRow("0x alone") << "0x" << d;
    QTest::newRow("dollar alone") << "$" << d;
    QTest::newRow("hex junk") << "0xZZ" << d;
    QTest::newRow("empty") << "" << d;
    QTest::newRow("junk") << "blue" << d;
    QTest::newRow("trailing junk") << "12abc" << d;
    QTest::newRow("fraction") << "1.5" << d;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << int(-2147483648LL);
    QTest::newRow("just too large") << "2147483648" << d;
    QTest::newRow("huge") << "99999999999999999999999" << d;
}

void TestSettingsFile::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(IniFile::parseInteger(text, 1234), expected);
}

void TestSettingsFile::readsKeysAndDefaults()
{
    QTemporaryDir dir;
    IniFile missing(dir.filePath(QStringLiteral("none.dat")));
    QCOMPARE(missing.ReadInteger(QStringLiteral("Options"), QStringLiteral("VoiceRate"), 3), 3);
    QCOMPARE(missing.ReadBool(QStringLiteral("Options"), QStringLiteral("ShowAvatar"), true), true);

    QFile file(dir.filePath(QStringLiteral("config.dat")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Other]\r\nVoiceRate=9\r\n[options]\r\nvoicerate = -4\r\nWatchClipboard=0\r\nShowAvatar=$10\r\n");
    file.close();
    IniFile settings(file.fileName());
    QCOMPARE(settings.ReadInteger(QStringLiteral("Options"), QStringLiteral("VoiceRate"), 0), -4);
    QCOMPARE(settings.ReadBool(QStringLiteral("Options"), QStringLiteral("WatchClipboard"), true), false);
    QCOMPARE(settings.ReadBool(QStringLiteral("Options"), QStringLiteral("ShowAvatar"), false), true);
    QCOMPARE(settings.ReadInteger(QStringLiteral("Options"), QStringLiteral("VoiceVolume"), 50), 50);
}

void TestSettingsFile::writeKeepsEverythingElse()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("config.dat"));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("; kept comment\n[Options]\nFutureKey=abc\nVoiceRate=1\n\n[Plugins]\nx=1\n");
    file.close();

    IniFile settings(fileName);
    settings.WriteInteger(QStringLiteral("Options"), QStringLiteral("VoiceRate"), -7);
    settings.WriteBool(QStringLiteral("Options"), QStringLiteral("ShowAvatar"), false);
    settings.WriteInteger(QStringLiteral("Fresh"), QStringLiteral("A"), 5);

    QCOMPARE(readAll(fileName), QByteArray("; kept comment\n[Options]\nFutureKey=abc\nVoiceRate=-7\nShowAvatar=0\n\n"
                                           "[Plugins]\nx=1\n[Fresh]\nA=5\n"));
    QCOMPARE(settings.ReadInteger(QStringLiteral("Options"), QStringLiteral("VoiceRate"), 0), -7);
}

void TestSettingsFile::refusedWriteNamesTheFileAndLeavesItAlone()
{
    const QByteArray original("[Options]\nVoiceRate=3\n");
    ReadOnlyDir dir({{QStringLiteral("config.dat"), original}});
    QVERIFY2(dir.isValid(), "could not make a read-only directory");
    const QString fileName = dir.filePath(QStringLiteral("config.dat"));

    IniFile settings(fileName);
    try {
        settings.WriteInteger(QStringLiteral("Options"), QStringLiteral("VoiceRate"), 9);
        QFAIL("the write was not refused");
    } catch (const LecternError &error) {
        QVERIFY2(error.message().startsWith(QStringLiteral("Unable to write to %1: ").arg(fileName)), qPrintable(error.message()));
    }
    QCOMPARE(readAll(fileName), original);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("config.dat")});
}

// The new file is written whole before it replaces the old one: a disk that fills up on
// the way leaves every setting as it was, and says why.
void TestSettingsFile::writeOnAFullDiskKeepsTheOldFile()
{
    SmallFileSystem disk("size=64k,mode=0755");
    if (!disk.isMounted())
        QSKIP("This test mounts a small file system, which needs root (CAP_SYS_ADMIN).");
    const QByteArray original("; mine\n[Options]\nVoiceRate=3\nMainScreenColor=255\nWatchClipboard=0\n");
    const QString fileName = disk.filePath(QStringLiteral("config.dat"));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(original) == original.size());
    file.close();
    QVERIFY(disk.fill());

    IniFile settings(fileName);
    try {
        settings.WriteInteger(QStringLiteral("Options"), QStringLiteral("VoiceRate"), 9);
        QFAIL("the write on a full disk was reported as done");
    } catch (const LecternError &error) {
        QCOMPARE(error.message(), QStringLiteral("Unable to write to %1: No space left on device").arg(fileName));
    }
    QCOMPARE(readAll(fileName), original);
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList({QStringLiteral("config.dat"), QStringLiteral("filler")}));
}

void TestSettingsFile::colors_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QColor>("color");
    QTest::newRow("red") << 0x0000FF << QColor(255, 0, 0);
    QTest::newRow("blue") << 0xFF0000 << QColor(0, 0, 255);
    QTest::newRow("mixed") << 0x123456 << QColor(0x56, 0x34, 0x12);
    QTest::newRow("tool-tip background") << Win32Color::InfoBackground
                                         << QApplication::palette().color(QPalette::ToolTipBase);
}

void TestSettingsFile::colors()
{
    QFETCH(int, stored);
    QFETCH(QColor, color);
    QCOMPARE(Win32Color::toQColor(stored), color);
    if (!(quint32(stored) & 0x80000000u))
        QCOMPARE(Win32Color::fromQColor(color), stored);
}

LECTERN_TEST_MAIN(TestSettingsFile, NeedsNothing)

#include "tst_settingsfile.moc"
