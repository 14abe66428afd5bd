/*
 * Tests IniFile, which reads and writes config.dat, and Win32Color, which converts stored colour
 * integers. The integer cases pin down the parsing rules: decimal, 0x and $ hex, the 32-bit range,
 * and falling back to the default on anything else. Reads are checked for case-insensitive section
 * and key matching, NUL-ended lines and Latin-1 fallback. Writes are checked byte for byte, both
 * through readAll on the raw file and through the same IniFile object. Refused writes and writes
 * to a full disk must throw LecternError and leave the file and its directory as they were. Colour
 * rows check conversions in both directions between stored integers and QColor.
 */
#include "inifile.h"
#include "lecternerror.h"
#include "readonlydir.h"
#include "smallfilesystem.h"
#include "testenvironment.h"
#include "testfiles.h"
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
    void writeKeepsOtherLinesByteForByte_data();
    void writeKeepsOtherLinesByteForByte();
    void refusedWriteNamesTheFileAndLeavesItAlone();
    void writeOnAFullDiskKeepsTheOldFile();
    void colors_data();
    void colors();

private:
    // Returns an empty array when the file cannot be opened.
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
    // Hex is read as unsigned 32 bits and reinterpreted as int: 0x80000018 is 2147483672, and
    // minus 2^32 that gives -2147483624.
    QTest::newRow("system colour") << "0x80000018" << -2147483624;
    // 4294967295 minus 2^32 gives -1.
    QTest::newRow("all bits") << "0xFFFFFFFF" << -1;
    // More than 32 bits falls back to the default rather than wrapping.
    QTest::newRow("hex past 32 bits") << "0x100000000" << d;
    // A prefix must be followed directly by hex digits alone: no sign, space or second prefix may
    // come after it.
    QTest::newRow("0x alone") << "0x" << d;
    QTest::newRow("dollar alone") << "$" << d;
    QTest::newRow("hex junk") << "0xZZ" << d;
    // Surrounding white space is trimmed before the prefix is looked for.
    QTest::newRow("hex spaces around") << " 0x10 " << 16;
    QTest::newRow("hex twice") << "0x0x10" << d;
    QTest::newRow("space after 0x") << "0x 10" << d;
    QTest::newRow("space after dollar") << "$ 10" << d;
    QTest::newRow("hex plus sign") << "0x+5" << d;
    QTest::newRow("hex minus sign") << "0x-1" << d;
    QTest::newRow("dollar minus sign") << "$-1" << d;
    QTest::newRow("empty") << "" << d;
    QTest::newRow("junk") << "blue" << d;
    QTest::newRow("trailing junk") << "12abc" << d;
    QTest::newRow("fraction") << "1.5" << d;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // Written via long long because the literal 2147483648 does not fit in an int before it is
    // negated.
    QTest::newRow("smallest") << "-2147483648" << int(-2147483648LL);
    // Decimal is range-checked: one past INT_MAX gives the default, whereas hex above 0x7FFFFFFF
    // wraps to a negative value.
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
    // A missing file is no error; every read returns its default.
    IniFile missing(dir.filePath(QStringLiteral("none.dat")));
    QCOMPARE(missing.ReadInteger(QStringLiteral("Options"), QStringLiteral("VoiceRate"), 3), 3);
    QCOMPARE(missing.ReadBool(QStringLiteral("Options"), QStringLiteral("ShowAvatar"), true), true);

    const QString fileName = dir.filePath(QStringLiteral("config.dat"));
    // QByteArrayLiteral keeps the embedded NUL. VoiceRate=9 under [Other] must not be read, and
    // [options] with "voicerate = -4" must match in spite of case and the spaces around '='.
    QVERIFY(writeFile(fileName, QByteArrayLiteral("[Other]\r\nVoiceRate=9\r\n[options]\r\nvoicerate = -4\r\nWatchClipboard=0\r\nShowAvatar=$10\r\n"
                                                  "MainScreenColor=255\0junk\r\nTown=caf\xc3\xa9\r\nCity=caf\xe9\r\n")));
    IniFile settings(fileName);
    QCOMPARE(settings.ReadInteger(QStringLiteral("Options"), QStringLiteral("VoiceRate"), 0), -4);
    QCOMPARE(settings.ReadBool(QStringLiteral("Options"), QStringLiteral("WatchClipboard"), true), false);
    // $10 parses as 16, which reads as true.
    QCOMPARE(settings.ReadBool(QStringLiteral("Options"), QStringLiteral("ShowAvatar"), false), true);
    // A key that is absent returns the default even though its section exists.
    QCOMPARE(settings.ReadInteger(QStringLiteral("Options"), QStringLiteral("VoiceVolume"), 50), 50);
    // A NUL ends a line's text; a line that is not UTF-8 reads as Latin-1.
    QCOMPARE(settings.ReadInteger(QStringLiteral("Options"), QStringLiteral("MainScreenColor"), 0), 255);
    QCOMPARE(settings.ReadString(QStringLiteral("Options"), QStringLiteral("Town"), QString()), QStringLiteral("caf\u00e9"));
    QCOMPARE(settings.ReadString(QStringLiteral("Options"), QStringLiteral("City"), QString()), QStringLiteral("caf\u00e9"));
}

void TestSettingsFile::writeKeepsEverythingElse()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("config.dat"));
    QVERIFY(writeFile(fileName, "; kept comment\n[Options]\nFutureKey=abc\nVoiceRate=1\n\n[Plugins]\nx=1\n"));

    IniFile settings(fileName);
    settings.WriteInteger(QStringLiteral("Options"), QStringLiteral("VoiceRate"), -7);
    settings.WriteBool(QStringLiteral("Options"), QStringLiteral("ShowAvatar"), false);
    settings.WriteInteger(QStringLiteral("Fresh"), QStringLiteral("A"), 5);

    // VoiceRate is replaced where it stood. ShowAvatar is appended after the section's last key,
    // before the blank line that precedes [Plugins]. The new [Fresh] section goes at the very end,
    // and the comment and FutureKey stay as they were.
    QCOMPARE(readAll(fileName), QByteArray("; kept comment\n[Options]\nFutureKey=abc\nVoiceRate=-7\nShowAvatar=0\n\n"
                                           "[Plugins]\nx=1\n[Fresh]\nA=5\n"));
    // The same object sees its own write without reopening the file.
    QCOMPARE(settings.ReadInteger(QStringLiteral("Options"), QStringLiteral("VoiceRate"), 0), -7);
}

// The file as it is before and after one write of VoiceRate=-7: only the written line is
// new, in the file's most common line ending; every other byte stays where it was.
void TestSettingsFile::writeKeepsOtherLinesByteForByte_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // As editors that mark UTF-8 save it: the section is still the first line's.
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBF[Options]\nVoiceRate=1\n")
        << QByteArray("\xEF\xBB\xBF[Options]\nVoiceRate=-7\n");
    // With only CR line ends, the rewritten line ends in CR too.
    QTest::newRow("CR only")
        << QByteArray("[Options]\rWatchClipboard=0\rVoiceRate=1\rShowAvatar=0\r")
        << QByteArray("[Options]\rWatchClipboard=0\rVoiceRate=-7\rShowAvatar=0\r");
    // The added key goes after the section's last key, before the blank line.
    QTest::newRow("CRLF, key added")
        << QByteArray("; mine\r\n[Options]\r\nWatchClipboard=0\r\n\r\n[Other]\r\nx=1\r\n")
        << QByteArray("; mine\r\n[Options]\r\nWatchClipboard=0\r\nVoiceRate=-7\r\n\r\n[Other]\r\nx=1\r\n");
    // The line ends here are one CRLF, two CR and three LF, so the replaced line gets LF, even
    // though its old end was CR.
    QTest::newRow("mixed, LF most common")
        << QByteArray("[Options]\r\nVoiceRate=1\rShowAvatar=0\nWatchClipboard=0\n[Other]\nx=1\r")
        << QByteArray("[Options]\r\nVoiceRate=-7\nShowAvatar=0\nWatchClipboard=0\n[Other]\nx=1\r");
    // Two CRLF against one LF, so the appended section uses CRLF.
    QTest::newRow("mixed, CRLF most common, section added")
        << QByteArray("a=1\r\nb=2\r\nc=3\n")
        << QByteArray("a=1\r\nb=2\r\nc=3\n[Options]\r\nVoiceRate=-7\r\n");
    // LF followed by CR counts as two line ends, with an empty line between them, not as one CRLF.
    QTest::newRow("LF then CR are two line ends")
        << QByteArray("[Options]\n\rVoiceRate=1\n")
        << QByteArray("[Options]\n\rVoiceRate=-7\n");
    QTest::newRow("bytes that are not UTF-8")
        << QByteArray("; \xff\xfe\n[Options]\nName=\xff\xfe\nCity=caf\xe9\nVoiceRate=1\nTown=caf\xc3\xa9\n\x80=\x81\n")
        << QByteArray("; \xff\xfe\n[Options]\nName=\xff\xfe\nCity=caf\xe9\nVoiceRate=-7\nTown=caf\xc3\xa9\n\x80=\x81\n");
    // The text of the first line ends at the NUL, so it still reads as [Options] and the key is
    // replaced in place.
    QTest::newRow("NUL after the section name")
        << QByteArrayLiteral("[Options]\0junk\nVoiceRate=1\n")
        << QByteArrayLiteral("[Options]\0junk\nVoiceRate=-7\n");
    // The NUL ends the first line's text at once, so no [Options] section is found and a new one
    // is appended.
    QTest::newRow("NUL before the section name")
        << QByteArrayLiteral("\0[Options]\nVoiceRate=1\n")
        << QByteArrayLiteral("\0[Options]\nVoiceRate=1\n[Options]\nVoiceRate=-7\n");
    // Because the last line is the one rewritten, it gains a line end.
    QTest::newRow("no final line end, key replaced")
        << QByteArray("[Options]\nVoiceRate=1")
        << QByteArray("[Options]\nVoiceRate=-7\n");
    // A CRLF is first added after ShowAvatar=0, then the new key follows.
    QTest::newRow("no final line end, key added")
        << QByteArray("[Options]\r\nShowAvatar=0")
        << QByteArray("[Options]\r\nShowAvatar=0\r\nVoiceRate=-7\r\n");
    QTest::newRow("no final line end, section added")
        << QByteArray("[Other]\rx=1")
        << QByteArray("[Other]\rx=1\r[Options]\rVoiceRate=-7\r");
    // The unterminated last line is not rewritten, so it stays without a line end.
    QTest::newRow("no final line end, untouched")
        << QByteArray("[Options]\nVoiceRate=1\n[Other]\nx=1")
        << QByteArray("[Options]\nVoiceRate=-7\n[Other]\nx=1");
    // An empty file has no line ends to count, so LF is used.
    QTest::newRow("empty file")
        << QByteArray()
        << QByteArray("[Options]\nVoiceRate=-7\n");

    // Every byte value, CR and LF included, 256 times over: the file grows by the one line.
    QByteArray blob;
    // 65536 bytes: 256 runs of the values 0 to 255.
    for (int i = 0; i < 64 * 1024; ++i)
        blob.append(char(i % 256));
    // The binary data sits after [Options], so only the VoiceRate line is inserted before it.
    QTest::newRow("binary outside the section")
        << QByteArray("[Options]\nFutureKey=abc\n\n[Blob]\n") + blob
        << QByteArray("[Options]\nFutureKey=abc\nVoiceRate=-7\n\n[Blob]\n") + blob;
}

void TestSettingsFile::writeKeepsOtherLinesByteForByte()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("config.dat"));
    QVERIFY(writeFile(fileName, before));

    IniFile settings(fileName);
    settings.WriteInteger(QStringLiteral("Options"), QStringLiteral("VoiceRate"), -7);

    QCOMPARE(readAll(fileName), after);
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
        // The message starts with the full path and is followed by the reason.
        QVERIFY2(error.message().startsWith(QStringLiteral("Unable to write to %1: ").arg(fileName)), qPrintable(error.message()));
    }
    QCOMPARE(readAll(fileName), original);
    // No temporary file is left beside config.dat.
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
    QVERIFY(writeFile(fileName, original));
    QVERIFY(disk.fill());

    IniFile settings(fileName);
    try {
        settings.WriteInteger(QStringLiteral("Options"), QStringLiteral("VoiceRate"), 9);
        QFAIL("the write on a full disk was reported as done");
    } catch (const LecternError &error) {
        // The reason is the system's text for running out of space.
        QCOMPARE(error.message(), QStringLiteral("Unable to write to %1: No space left on device").arg(fileName));
    }
    QCOMPARE(readAll(fileName), original);
    // Only the original and the filler remain, so the partly written new file was removed.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList({QStringLiteral("config.dat"), QStringLiteral("filler")}));
}

void TestSettingsFile::colors_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QColor>("color");
    // Stored as 0x00BBGGRR, with red in the low byte: 0x123456 gives red 0x56, green 0x34 and blue
    // 0x12.
    QTest::newRow("red") << 0x0000FF << QColor(255, 0, 0);
    QTest::newRow("blue") << 0xFF0000 << QColor(0, 0, 255);
    QTest::newRow("mixed") << 0x123456 << QColor(0x56, 0x34, 0x12);
    // InfoBackground maps to the tool-tip base colour of the application palette.
    QTest::newRow("tool-tip background") << Win32Color::InfoBackground
                                         << QApplication::palette().color(QPalette::ToolTipBase);
}

void TestSettingsFile::colors()
{
    QFETCH(int, stored);
    QFETCH(QColor, color);
    QCOMPARE(Win32Color::toQColor(stored), color);
    // Rows with the top bit set, such as InfoBackground, map to a palette colour and are checked
    // one way only; the other rows must convert back to the same integer.
    if (!(quint32(stored) & 0x80000000u))
        QCOMPARE(Win32Color::fromQColor(color), stored);
}

LECTERN_TEST_MAIN(TestSettingsFile, NeedsNothing)

#include "tst_settingsfile.moc"
