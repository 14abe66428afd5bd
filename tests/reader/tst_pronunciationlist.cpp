/*
 * Checks that PronunciationList writes entries to a text file and reads them back unchanged, and
 * how its reader handles lines it cannot use. read returns an Imported holding the usable entries
 * and a list of problems, each prefixed with the one-based line number. Whole-file failures, such
 * as a missing file, non-UTF-8 content or an unwritable path, surface instead as errors whose text
 * errorOf captures. All files live in one QTemporaryDir that lasts as long as the test object, and
 * the write helper overwrites a single file name on each call.
 */
#include "errorof.h"
#include "pronunciationlist.h"
#include "testenvironment.h"

#include <QFile>
#include <QTemporaryDir>

// The pronunciation list as a text file: what is exported imports as it was, and a file
// written by hand loses only the lines that cannot be used, each named by its number.
class TestPronunciationList : public QObject
{
    Q_OBJECT

private slots:
    void exportThenImportKeepsEveryEntry();
    void importReportsBadLinesByNumber_data();
    void importReportsBadLinesByNumber();
    void unreadableFilesAreErrorsWithTheirCause();

private:
    // Returns an empty name when the file cannot be opened or fewer bytes are written than given;
    // read is then handed that empty name.
    QString write(const QByteArray &content);

    QTemporaryDir m_dir;
};

QString TestPronunciationList::write(const QByteArray &content)
{
    const QString fileName = m_dir.filePath(QStringLiteral("list.txt"));
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return QString();
    return fileName;
}

void TestPronunciationList::exportThenImportKeepsEveryEntry()
{
    // The rows vary the three boolean fields and include an empty spoken form, a regular
    // expression with back-references, a character outside the Basic Multilingual Plane, and a
    // spoken form with spaces at both ends, which is allowed there though not in the word.
    const QList<PronunciationEntry> entries{
        {QStringLiteral("Dr."), QStringLiteral("Doctor"), false, true, false},
        {QStringLiteral("(\\d+)-(\\d+)"), QStringLiteral("\\1 to \\2"), true, false, true},
        {QStringLiteral("#tag"), QString(), false, false, false},
        {QStringLiteral("Straße \U0001F600"), QStringLiteral(" street smile "), false, true, true},
    };
    const QString fileName = m_dir.filePath(QStringLiteral("exported.txt"));
    // errorOf yields an empty string when nothing is thrown.
    QCOMPARE(errorOf([&] { PronunciationList::write(fileName, entries); }), QString());
    const PronunciationList::Imported imported = PronunciationList::read(fileName);
    QCOMPARE(imported.problems, QStringList());
    QCOMPARE(imported.entries, entries);
}

void TestPronunciationList::importReportsBadLinesByNumber_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QStringList>("problems");

    QTest::newRow("good and bad lines")
        << QByteArray("# a comment\nNASA\tnasa\n\nno tab here\nSQL\tsequel\trc\n(\tx\tr\nq\tkew\tz\n\tempty\n")
        << QStringList{"NASA", "SQL"}
        << QStringList{"Line 4: expected the word, a tab, how it is spoken and optionally a tab and flags",
                       "Line 6: \"(\" is not a valid regular expression: missing closing parenthesis at character 2.",
                       "Line 7: unknown flags \"z\" (use r, w, c, p or -)", "Line 8: The word or expression is empty."};
    // The byte order mark is dropped before the first word and CRLF endings are split as lines;
    // "-" is accepted as a flags field.
    QTest::newRow("byte order mark and CRLF") << QByteArray("\xEF\xBB\xBFNASA\tnasa\r\nSQL\tsequel\t-\r\n")
                                               << QStringList{"NASA", "SQL"} << QStringList();
    // A fourth field rejects the whole line, while a last line without a newline is still read.
    QTest::newRow("too many fields") << QByteArray("a\tb\tw\textra\nc\td") << QStringList{"c"}
                                     << QStringList{"Line 1: expected the word, a tab, how it is spoken and optionally a tab and flags"};
    // A word with a leading space is rejected as a whole, not trimmed.
    QTest::newRow("spaces around the word") << QByteArray(" a\tb\n") << QStringList()
                                            << QStringList{"Line 1: The word or expression cannot begin or end with a space."};
    // An empty file gives no entries and no problems, rather than an error.
    QTest::newRow("empty file") << QByteArray() << QStringList() << QStringList();
}

void TestPronunciationList::importReportsBadLinesByNumber()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, patterns);
    QFETCH(QStringList, problems);

    const PronunciationList::Imported imported = PronunciationList::read(write(file));
    QStringList read;
    for (const PronunciationEntry &entry : imported.entries)
        read.append(entry.pattern);
    QCOMPARE(read, patterns);
    QCOMPARE(imported.problems, problems);
}

void TestPronunciationList::unreadableFilesAreErrorsWithTheirCause()
{
    const QString missing = m_dir.filePath(QStringLiteral("missing.txt"));
    // The message ends with the system's error text for the missing file.
    QCOMPARE(errorOf([&] { PronunciationList::read(missing); }),
             QStringLiteral("Unable to read %1: No such file or directory").arg(missing));
    // Byte E9 on its own is not valid UTF-8, so the whole file is refused instead of reporting
    // that line as a problem.
    const QString latin1 = write("caf\xE9\tcafay\n");
    QCOMPARE(errorOf([&] { PronunciationList::read(latin1); }),
             QStringLiteral("Unable to read %1: it is not UTF-8 text.").arg(latin1));
    const QString intoMissingFolder = m_dir.filePath(QStringLiteral("no/such/list.txt"));
    // Only the prefix is fixed here; the cause after it comes from the failed write.
    QVERIFY(errorOf([&] { PronunciationList::write(intoMissingFolder, {}); })
                .startsWith(QStringLiteral("Unable to write to %1: ").arg(intoMissingFolder)));
}

LECTERN_TEST_MAIN(TestPronunciationList, NeedsNothing)
#include "tst_pronunciationlist.moc"
