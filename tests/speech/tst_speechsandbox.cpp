#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The speech worker's sandbox: reading stays, writing files, the network and starting
// programs go. Tried in a process of its own, since the restrictions cannot be undone.
class TestSpeechSandbox : public QObject
{
    Q_OBJECT

private slots:
    void onlyReadingIsLeft();
};

void TestSpeechSandbox::onlyReadingIsLeft()
{
    QTemporaryDir dir;
    QProcess probe;
    probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/sandboxprobe"),
                {QCoreApplication::applicationFilePath(), dir.path()});
    QVERIFY(probe.waitForFinished(10000));
    QCOMPARE(probe.exitCode(), 0);
    const QStringList lines = QString::fromLocal8Bit(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines, QStringList({QStringLiteral("restrictions: all"), QStringLiteral("read: allowed"),
                                 QStringLiteral("write: Permission denied"), QStringLiteral("socket: Operation not permitted"),
                                 QStringLiteral("exec: Operation not permitted")}));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("written"))));
}

QTEST_GUILESS_MAIN(TestSpeechSandbox)

#include "tst_speechsandbox.moc"
