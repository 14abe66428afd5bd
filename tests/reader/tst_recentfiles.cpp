/*
 * Checks RecentFiles against a config.dat in a temporary folder, reading the list back through a
 * second RecentFiles on the same file, so what is checked is what was written. One test fills the
 * list past its limit and adds an entry again; the other removes entries from a file that already
 * holds an Options section with CRLF line ends.
 */
#include "recentfiles.h"
#include "testenvironment.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>

// The recent files list in config.dat: newest first, each once, ten at most, and the
// rest of the file left alone.
class TestRecentFiles : public QObject
{
    Q_OBJECT

private slots:
    void newestFirstTenAtMost();
    void removedFilesGoAndOtherSectionsStay();
};

void TestRecentFiles::newestFirstTenAtMost()
{
    QTemporaryDir dir;
    RecentFiles recent(dir.filePath(QStringLiteral("config.dat")));
    QVERIFY(recent.files().isEmpty());
    // Twelve are added, then 5 again: 5 moves to the front, 12 comes next, and the oldest, 1 and
    // 2, fall off the ten.
    for (int i = 1; i <= 12; ++i)
        recent.add(QStringLiteral("/books/%1.epub").arg(i));
    recent.add(QStringLiteral("/books/5.epub"));
    // A new RecentFiles on the same path reads what the first one wrote.
    const QStringList files = RecentFiles(dir.filePath(QStringLiteral("config.dat"))).files();
    QCOMPARE(files.size(), RecentFiles::MaximumCount);
    QCOMPARE(files.first(), QStringLiteral("/books/5.epub"));
    QCOMPARE(files.at(1), QStringLiteral("/books/12.epub"));
    QCOMPARE(files.count(QStringLiteral("/books/5.epub")), 1);
    QVERIFY(!files.contains(QStringLiteral("/books/2.epub")));
}

void TestRecentFiles::removedFilesGoAndOtherSectionsStay()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.dat"));
    QVERIFY(writeFile(path, "[Options]\r\nVoiceRate=3\r\n"));
    QFile config(path);
    RecentFiles recent(path);
    recent.add(QStringLiteral("/a.txt"));
    recent.add(QStringLiteral("/b.pdf"));
    recent.add(QStringLiteral("/c.odt"));
    // Both are removed in one call, listed in another order than they were added.
    recent.remove({QStringLiteral("/b.pdf"), QStringLiteral("/a.txt")});
    QCOMPARE(recent.files(), QStringList{QStringLiteral("/c.odt")});
    QVERIFY(config.open(QIODevice::ReadOnly));
    const QByteArray bytes = config.readAll();
    // The Options section written before stays first, with its CRLF line ends.
    QVERIFY2(bytes.startsWith("[Options]\r\nVoiceRate=3\r\n"), bytes.constData());
    QVERIFY2(bytes.contains("[RecentFiles]"), bytes.constData());
}

LECTERN_TEST_MAIN(TestRecentFiles, NeedsNothing)

#include "tst_recentfiles.moc"
