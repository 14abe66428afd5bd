#include "buildconfig.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// The reader program itself, started as a user starts it, from a copy of the program
// directory so that its config.dat is its own.
class TestReaderProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsCleanly();
    void tellsItsOptions_data();
    void tellsItsOptions();

private:
    QTemporaryDir m_dir;
};

void TestReaderProgram::initTestCase()
{
    const QDir programs(TestEnvironment::binDir());
    for (const QString &name : programs.entryList(QDir::Files)) {
        if (name != QLatin1String("config.dat"))
            QVERIFY(QFile::copy(programs.filePath(name), m_dir.filePath(name)));
    }
    QFile config(m_dir.filePath(QStringLiteral("config.dat")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // The speech service's first voice: the reader starts while that list is still coming.
    QVERIFY(config.write("[Options]\nWatchClipboard=0\nSelectedVoice=200\n") > 0);
}

// Every start, with its speech engines loading beside the window, says nothing on its
// error output but what the engines themselves print.
void TestReaderProgram::startsCleanly()
{
    for (int start = 0; start < 3; ++start) {
        QProcess reader;
        reader.start(m_dir.filePath(QStringLiteral("lectern")), {});
        QVERIFY(reader.waitForStarted());
        QProcess shown;
        shown.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                                QStringLiteral("--pid"), QString::number(reader.processId())});
        QVERIFY(shown.waitForFinished(30000));
        QCOMPARE(shown.exitCode(), 0);
        reader.terminate();
        QVERIFY(reader.waitForFinished(10000));
        const QStringList lines = QString::fromLocal8Bit(reader.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines)
            QVERIFY2(line.startsWith(QLatin1String("Full dictionary is not installed")), qPrintable(line));
    }
}

void TestReaderProgram::tellsItsOptions_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("told");
    QTest::newRow("version") << QStringLiteral("--version") << QStringLiteral(LECTERN_VERSION);
    QTest::newRow("help") << QStringLiteral("--help") << QStringLiteral("--version");
}

// Said on the standard output, and the program ends without a window: on a terminal with
// no display too.
void TestReaderProgram::tellsItsOptions()
{
    QFETCH(QString, option);
    QFETCH(QString, told);
    QProcess reader;
    QProcessEnvironment withoutDisplay = QProcessEnvironment::systemEnvironment();
    withoutDisplay.remove(QStringLiteral("DISPLAY"));
    withoutDisplay.remove(QStringLiteral("WAYLAND_DISPLAY"));
    reader.setProcessEnvironment(withoutDisplay);
    reader.start(m_dir.filePath(QStringLiteral("lectern")), {option});
    QVERIFY(reader.waitForFinished(20000));
    QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
    QCOMPARE(reader.exitCode(), 0);
    const QString output = QString::fromLocal8Bit(reader.readAllStandardOutput());
    QVERIFY2(output.contains(told), qPrintable(output));
}

LECTERN_TEST_MAIN(TestReaderProgram, NeedsDisplay | NeedsAudio)

#include "tst_readerprogram.moc"
