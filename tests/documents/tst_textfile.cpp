/*
 * Checks that TextFile::read turns a file's bytes into text: line breaks become LF, a UTF-8 byte
 * order mark is dropped, and any byte that is not part of a whole UTF-8 sequence is taken alone as
 * Latin-1. TextFile::decode is tested for that last step on its own. Each read row writes its
 * bytes to a fresh temporary file and compares what comes back. A path that cannot be read,
 * whether missing or a directory, must throw a LecternError that names it.
 */
#include "lecternerror.h"
#include "testenvironment.h"
#include "textfile.h"

#include <QTemporaryDir>

// Text files open with their line breaks, in the encoding found, or as UTF-8 with any
// other byte taken as Latin-1.
class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void decode_data();
    void decode();
    void unreadableFileIsNamed();
};

void TestTextFile::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("lines") << QByteArray("one\ntwo\nthree") << QStringLiteral("one\ntwo\nthree");
    QTest::newRow("CRLF lines") << QByteArray("one\r\ntwo\r\n") << QStringLiteral("one\ntwo\n");
    // A lone CR also ends a line, so "one\rtwo" reads as two lines.
    QTest::newRow("old Mac lines") << QByteArray("one\rtwo") << QStringLiteral("one\ntwo");
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe4\xb8\x96 \xf0\x9f\x8e\xa7") << QStringLiteral("café 世 🎧");
    QTest::newRow("UTF-8 BOM") << QByteArray("\xef\xbb\xbfhi") << QStringLiteral("hi");
    QTest::newRow("Latin-1") << QByteArray("caf\xe9 na\xefve \xa9") << QStringLiteral("café naïve ©");
    // The first two bytes form a whole UTF-8 sequence and give é, while the lone byte after t is
    // taken as Latin-1 é, so one text may mix both readings.
    QTest::newRow("mixed") << QByteArray("\xc3\xa9t\xe9") << QStringLiteral("été");
    // The sequence begun by the second byte is cut short by the end of the data, so each of its
    // bytes falls back to its own Latin-1 character.
    QTest::newRow("truncated sequence") << QByteArray("a\xe4\xb8") << QStringLiteral("aä¸");
    // An overlong form is not accepted as UTF-8, so both of its bytes are read as Latin-1.
    QTest::newRow("overlong") << QByteArray("\xc0\xaf") << QStringLiteral("À¯");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestTextFile::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("t.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QCOMPARE(TextFile::read(file.fileName()), text);
}

// The last resort, for bytes in no encoding uchardet knows.
void TestTextFile::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("mixed") << QByteArray("\xc3\xa9t\xe9") << QStringLiteral("été");
    QTest::newRow("truncated sequence") << QByteArray("a\xe4\xb8") << QStringLiteral("aä¸");
    QTest::newRow("overlong") << QByteArray("\xc0\xaf") << QStringLiteral("À¯");
    // The UTF-8 form of a surrogate code point is refused, so its three bytes give U+00ED, U+00A0
    // and U+0080.
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << QStringLiteral("í\u00a0\u0080");
}

void TestTextFile::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TextFile::decode(bytes), text);
}

void TestTextFile::unreadableFileIsNamed()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone.txt"));
    try {
        TextFile::read(missing);
        // Reached only if read returns instead of throwing.
        QFAIL("no error");
    } catch (const LecternError &error) {
        QVERIFY2(error.message().contains(missing), qPrintable(error.message()));
    }
    try {
        // A directory exists but cannot be read as a file, and it must be refused naming its path.
        TextFile::read(dir.path());
        QFAIL("no error for a directory");
    } catch (const LecternError &error) {
        QVERIFY2(error.message().contains(dir.path()), qPrintable(error.message()));
    }
}

LECTERN_TEST_MAIN(TestTextFile, NeedsNothing)

#include "tst_textfile.moc"
