/*
 * Runs ShellLaunch against argdump, which writes its working directory and arguments to a file,
 * then reads that file back to see what the started program received. init gives each test
 * function a fresh temporary directory and points ARGDUMP_OUT into it; launched waits for the file
 * and decodes it. The cases cover awkward arguments, returning without waiting for the child,
 * finding a program in the working directory, starting the desktop's text editor for notepad.exe,
 * and how DesktopEntry::splitExec breaks an Exec line into words.
 */
#include "desktopentry.h"
#include "errorof.h"
#include "isolateddesktop.h"
#include "lecternerror.h"
#include "shelllaunch.h"
#include "testenvironment.h"

#include <QTemporaryDir>

// ShellLaunch hands its arguments to the program as they are: nothing in them is
// interpreted by a shell.
class TestShellLaunch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void argumentsArriveVerbatim_data();
    void argumentsArriveVerbatim();
    void doesNotWaitForTheProgram();
    void programIsFoundInTheWorkingDirectory();
    void textEditorOpensTheFile();
    void noTextEditorIsAClearError();
    void splitExec_data();
    void splitExec();

private:
    // Given with .exe, while programIsFoundInTheWorkingDirectory copies the helper as plain
    // argdump, so the tests expect ShellLaunch to find the program without that suffix.
    static QString argdump() { return QCoreApplication::applicationDirPath() + QStringLiteral("/argdump.exe"); }
    // Working directory and arguments that argdump received, once it has written them.
    QStringList launched();

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestShellLaunch::init()
{
    // QtTest calls init before each test function; replacing m_dir deletes the previous directory,
    // and clearing ARGDUMP_WAIT_FOR keeps one test's wait from blocking argdump in the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qputenv("ARGDUMP_OUT", m_dir->filePath(QStringLiteral("out.txt")).toLocal8Bit());
    qunsetenv("ARGDUMP_WAIT_FOR");
}

QStringList TestShellLaunch::launched()
{
    QFile out(m_dir->filePath(QStringLiteral("out.txt")));
    // Waits up to 10 seconds; because argdump's file appears whole, its existence is enough to
    // start reading. An empty list means the file never appeared or could not be opened.
    if (!QTest::qWaitFor([&] { return out.exists(); }, 10000))
        return {};
    if (!out.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(out.readAll()).split(QLatin1Char('\n'));
    for (QString &line : lines)
        line.replace(QLatin1String("\\n"), QLatin1String("\n")).replace(QLatin1String("\\\\"), QLatin1String("\\"));
    return lines;
}

void TestShellLaunch::argumentsArriveVerbatim_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("none") << QStringList();
    QTest::newRow("spaces") << QStringList{QStringLiteral("two words"), QStringLiteral("  padded  ")};
    QTest::newRow("quotes") << QStringList{QStringLiteral("\"double\""), QStringLiteral("'single'"), QStringLiteral("it's")};
    // Each of these would create pwned in the working directory if a shell parsed it; the test
    // then checks that no such file exists there.
    QTest::newRow("command separators") << QStringList{QStringLiteral("a; touch pwned"), QStringLiteral("b && touch pwned"), QStringLiteral("c | touch pwned")};
    QTest::newRow("substitutions") << QStringList{QStringLiteral("$(touch pwned)"), QStringLiteral("`touch pwned`"), QStringLiteral("$HOME"), QStringLiteral("*")};
    QTest::newRow("leading dash") << QStringList{QStringLiteral("-rf"), QStringLiteral("--help")};
    QTest::newRow("newline and backslash") << QStringList{QStringLiteral("line\nbreak"), QStringLiteral("back\\slash")};
    QTest::newRow("unicode") << QStringList{QStringLiteral("Grüße, 世界 🎧")};
}

void TestShellLaunch::argumentsArriveVerbatim()
{
    QFETCH(QStringList, arguments);
    const QString workDir = m_dir->path();

    ShellLaunch(nullptr, argdump(), arguments, workDir);

    const QStringList got = launched();
    QVERIFY2(!got.isEmpty(), "the program did not run");
    QCOMPARE(got.first(), workDir);
    QCOMPARE(got.mid(1), arguments);
    QVERIFY2(!QFileInfo::exists(m_dir->filePath(QStringLiteral("pwned"))), "an argument ran a command");
}

void TestShellLaunch::doesNotWaitForTheProgram()
{
    const QString release = m_dir->filePath(QStringLiteral("release"));
    qputenv("ARGDUMP_WAIT_FOR", release.toLocal8Bit());

    ShellLaunch(nullptr, argdump(), {QStringLiteral("x")}, m_dir->path());

    // The program is still blocked waiting for us: the launcher returned without it.
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("out.txt"))));
    // Creating the release file lets argdump, which polls every 10 ms for up to 10 seconds, go on
    // and write its output.
    QFile(release).open(QIODevice::WriteOnly);
    QCOMPARE(launched().value(1), QStringLiteral("x"));
}

void TestShellLaunch::programIsFoundInTheWorkingDirectory()
{
    QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/argdump"),
                        m_dir->filePath(QStringLiteral("recorder"))));
    // The test expects recorder.exe to resolve to the copied recorder inside the working
    // directory; argdump then reports that directory and no arguments.
    ShellLaunch(nullptr, QStringLiteral("recorder.exe"), {}, m_dir->path());
    QCOMPARE(launched(), QStringList{m_dir->path()});
    // What did not start says which program and why.
    const QString error = errorOf([&] { ShellLaunch(nullptr, QStringLiteral("no-such-program.exe"), {}, m_dir->path()); });
    // The message must name the program by its path in the working directory, without .exe.
    QVERIFY2(error.contains(m_dir->filePath(QStringLiteral("no-such-program"))), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("could not be started: ")), qPrintable(error));
}

void TestShellLaunch::textEditorOpensTheFile()
{
    IsolatedDesktop desktop;
    // The registered command runs argdump with --edit before the %f placeholder, and the program
    // path is quoted in case it contains spaces.
    QVERIFY(desktop.registerTextEditor(QStringLiteral("\"%1\" --edit %f").arg(TestEnvironment::binDir() + QStringLiteral("../tests/argdump")),
                                       IsolatedDesktop::UserChoice));
    const QString workDir = m_dir->path();

    ShellLaunch(nullptr, QStringLiteral("notepad.exe"), {QStringLiteral("toolbar.htm")}, workDir);

    // %f became the file's absolute path: toolbar.htm was resolved against the working directory.
    QCOMPARE(launched(), (QStringList{workDir, QStringLiteral("--edit"), workDir + QStringLiteral("/toolbar.htm")}));
}

void TestShellLaunch::noTextEditorIsAClearError()
{
    const IsolatedDesktop desktop; // where no program opens plain text
    try {
        ShellLaunch(nullptr, QStringLiteral("notepad.exe"), {QStringLiteral("toolbar.htm")}, m_dir->path());
        QFAIL("no error raised");
    } catch (const LecternError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("No text editor")), qPrintable(error.message()));
        QVERIFY2(error.message().contains(QStringLiteral("toolbar.htm")), qPrintable(error.message()));
    }
}

void TestShellLaunch::splitExec_data()
{
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("plain") << QStringLiteral("gedit %U") << QStringList{QStringLiteral("gedit"), QStringLiteral("%U")};
    QTest::newRow("extra spaces") << QStringLiteral("  kate   -b  %f ") << QStringList{QStringLiteral("kate"), QStringLiteral("-b"), QStringLiteral("%f")};
    QTest::newRow("quoted path") << QStringLiteral("\"/opt/My Editor/edit\" %f") << QStringList{QStringLiteral("/opt/My Editor/edit"), QStringLiteral("%f")};
    // Inside double quotes a backslash makes the next quote or dollar sign literal, and spaces
    // stay inside one word.
    QTest::newRow("escapes in quotes") << QStringLiteral("sh-free \"a \\\"b\\\" \\$c\"") << QStringList{QStringLiteral("sh-free"), QStringLiteral("a \"b\" $c")};
    // An empty quoted pair still yields one empty word, whereas runs of spaces yield none.
    QTest::newRow("empty quoted") << QStringLiteral("e \"\"") << QStringList{QStringLiteral("e"), QString()};
    QTest::newRow("empty") << QString() << QStringList();
}

void TestShellLaunch::splitExec()
{
    QFETCH(QString, exec);
    QFETCH(QStringList, arguments);
    QCOMPARE(DesktopEntry::splitExec(exec), arguments);
}

LECTERN_TEST_MAIN(TestShellLaunch, NeedsNothing)

#include "tst_shelllaunch.moc"
