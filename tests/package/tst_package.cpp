/*
 * Builds the Debian package once with cpack in initTestCase and unpacks it with dpkg -x into a
 * temporary root. The tests then check the package's Depends field, the files it installs, and its
 * desktop entries and metainfo through the desktop's validators, and finally run the installed
 * reader. Every check reads m_package or the tree under "root", so initTestCase must succeed
 * first; installed() maps an absolute install path onto that tree. The last test starts the
 * launcher, as "nobody" when the test runs as root, and watches config.dat under a private HOME
 * for the recent files the reader writes back.
 */
#include "scopedenvironment.h"
#include "testenvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

// The Debian package made by `cpack -G DEB`: what it holds, that the desktop's validators
// accept its files, and that the reader runs from it for an ordinary user, keeping its
// settings under XDG because the installed program directory cannot be written.
class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void declaresWhatItNeeds();
    void installsItsFiles_data();
    void installsItsFiles();
    void desktopEntriesAreValid_data();
    void desktopEntriesAreValid();
    void metainfoIsValid();
    void runsForAUserWithSettingsUnderXdg();

private:
    // Result of one child process: exitCode stays -1 when the process did not finish in time or
    // did not exit normally, so a crash never compares equal to 0.
    struct Outcome {
        int exitCode = -1;
        QString output;
    };
    // Runs a program to completion with stdout and stderr merged, waiting up to 300000 ms because
    // building a package can be slow; an empty directory leaves the working directory as the
    // test's own.
    static Outcome run(const QString &program, const QStringList &arguments, const QString &directory = {});
    // Maps an absolute install path onto the unpacked tree, so /usr/bin/lectern becomes
    // <m_dir>/root/usr/bin/lectern; the path must begin with a slash because it is appended to
    // "root" directly.
    QString installed(const QString &path) const;

    // Holds the package output in "out", the unpacked files in "root", and the reader's home and
    // text files.
    QTemporaryDir m_dir;
    // Full path of the single .deb that cpack produced; it stays empty until initTestCase has run.
    QString m_package;
};

TestPackage::Outcome TestPackage::run(const QString &program, const QStringList &arguments, const QString &directory)
{
    QProcess process;
    // Merged channels put error messages and ordinary output into the one string that a failed
    // check prints.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(directory);
    process.start(program, arguments);
    // On timeout the outcome carries -1 and QProcess's error text in place of the program's
    // output.
    if (!process.waitForFinished(300000))
        return {-1, program + QStringLiteral(" did not finish: ") + process.errorString()};
    // After a crash exitCode() can hold an unrelated value, so anything but a normal exit reports
    // -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromLocal8Bit(process.readAll())};
}

QString TestPackage::installed(const QString &path) const
{
    return m_dir.filePath(QStringLiteral("root") + path);
}

void TestPackage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The user the reader runs as below must reach the unpacked files.
    QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadOther | QFile::ExeOther));
    // cpack runs in the build directory, whose configuration describes the package; -B sends the
    // generated files to "out" in the temporary directory rather than into the build tree.
    const Outcome cpack = run(QStringLiteral(LECTERN_CPACK), {QStringLiteral("-G"), QStringLiteral("DEB"),
                                                              QStringLiteral("-B"), m_dir.filePath(QStringLiteral("out"))},
                              QStringLiteral(LECTERN_BUILD_DIR));
    QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.output));
    const QStringList packages = QDir(m_dir.filePath(QStringLiteral("out"))).entryList({QStringLiteral("*.deb")});
    // Exactly one .deb is expected, so it is clear which package the later tests inspect.
    QCOMPARE(packages.size(), 1);
    m_package = m_dir.filePath(QStringLiteral("out/") + packages.first());
    // dpkg -x only extracts the files, without installing them or running maintainer scripts, so
    // this step needs no root rights.
    const Outcome unpack = run(QStringLiteral("dpkg"), {QStringLiteral("-x"), m_package, m_dir.filePath(QStringLiteral("root"))});
    QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.output));
}

void TestPackage::declaresWhatItNeeds()
{
    // dpkg-deb --field prints only the named control field, so a package name found in the output
    // comes from Depends and not from another field.
    const Outcome depends = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_package, QStringLiteral("Depends")});
    QCOMPARE(depends.exitCode, 0);
    // A library found by dpkg-shlibdeps, and what is loaded at run time without linking.
    for (const char *package : {"libqt6widgets6", "libespeak-ng1", "qt6-qpa-plugins", "espeak-ng-data"})
        QVERIFY2(depends.output.contains(QLatin1String(package)), qPrintable(depends.output));
}

void TestPackage::installsItsFiles_data()
{
    QTest::addColumn<QString>("path");
    // Each program gets its binary in the private directory, a launcher in /usr/bin and eight
    // hicolor icon sizes: 10 rows per program, and 32 rows in all with the assets and metainfo
    // rows.
    for (const char *program : {"lectern", "pelvane", "engineguide"}) {
        const QString name = QString::fromLatin1(program);
        QTest::addRow("%s program", program) << QStringLiteral("/usr/lib/lectern/") + name;
        QTest::addRow("%s launcher", program) << QStringLiteral("/usr/bin/") + name;
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%s icon %d", program, size) << QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(name);
    }
    QTest::newRow("assets") << QStringLiteral("/usr/lib/lectern/toolbar.htm");
    QTest::newRow("metainfo") << QStringLiteral("/usr/share/metainfo/example.quellbrook.lectern.metainfo.xml");
}

void TestPackage::installsItsFiles()
{
    // canonicalFilePath() returns an empty string for a path that does not exist, so a missing
    // file fails the startsWith check just as a link that leads outside the unpacked tree does.
    QFETCH(QString, path);
    // A launcher is a relative link, resolved inside the unpacked tree.
    QVERIFY2(QFileInfo(installed(path)).canonicalFilePath().startsWith(m_dir.path()), qPrintable(path));
}

void TestPackage::desktopEntriesAreValid_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("reader") << QStringLiteral("lectern");
    QTest::newRow("recorder") << QStringLiteral("pelvane");
    QTest::newRow("guide") << QStringLiteral("engineguide");
}

void TestPackage::desktopEntriesAreValid()
{
    QFETCH(QString, program);
    const QString entry = installed(QStringLiteral("/usr/share/applications/%1.desktop").arg(program));
    // desktop-file-validate exits with a non-zero code on errors, and its messages become the
    // failure text.
    const Outcome validate = run(QStringLiteral("desktop-file-validate"), {entry});
    QVERIFY2(validate.exitCode == 0, qPrintable(validate.output));
    // The Exec key must start a line and quote the absolute path in /usr/lib/lectern, so a bare
    // program name or "Exec=" inside another key does not match.
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The entry starts the installed program, not the one in the build tree.
    QVERIFY2(file.readAll().contains("\nExec=\"/usr/lib/lectern/" + program.toUtf8() + '"'), qPrintable(entry));
}

void TestPackage::metainfoIsValid()
{
    // --no-net keeps appstreamcli from network checks, so the result depends only on the file.
    const Outcome validate = run(QStringLiteral("appstreamcli"),
                                 {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                  installed(QStringLiteral("/usr/share/metainfo/example.quellbrook.lectern.metainfo.xml"))});
    QVERIFY2(validate.exitCode == 0, qPrintable(validate.output));
}

void TestPackage::runsForAUserWithSettingsUnderXdg()
{
    // As dpkg installs it: the program directory belongs to root and cannot be written by
    // the user; running as root, the test becomes "nobody" for the reader.
    const QString programDirectory = installed(QStringLiteral("/usr/lib/lectern"));
    // Clearing every write bit, the owner's too, makes any attempt by the reader to keep
    // config.dat beside its program fail even when the test does not run as root; the check after
    // the wait relies on this.
    QVERIFY(QFile::setPermissions(programDirectory, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    // Only root can hand files to nobody and drop its rights with setpriv; otherwise the reader
    // runs as the test's own user.
    const bool root = geteuid() == 0;
    const QString home = m_dir.filePath(QStringLiteral("home"));
    // The config directory exists beforehand so that the seeded config.dat can be written.
    QVERIFY(QDir().mkpath(home + QStringLiteral("/.config/lectern")));
    const QString earlier = m_dir.filePath(QStringLiteral("earlier.txt"));
    const QString opened = m_dir.filePath(QStringLiteral("opened.txt"));
    // earlier is already on the recent list and opened is passed on the command line; both are
    // readable by others so that nobody can open them.
    for (const QString &text : {earlier, opened}) {
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("Read from the package.\n") > 0);
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    }
    const QString configPath = home + QStringLiteral("/.config/lectern/config.dat");
    {
        // The braces close the file before the reader starts, so the seeded settings are on disk:
        // earlier as File1 and WatchClipboard set to 0.
        QFile config(configPath);
        QVERIFY(config.open(QIODevice::WriteOnly));
        QVERIFY(config.write("[Options]\nWatchClipboard=0\n[RecentFiles]\nFile1=" + earlier.toUtf8() + '\n') > 0);
    }
    // chown -R hands the whole home to nobody, so the reader can write config.dat there.
    if (root)
        QCOMPARE(run(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("nobody"), home}).exitCode, 0);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With HOME pointing at the private home and the XDG variables removed, the reader's settings
    // fall back to $HOME/.config, where config.dat was seeded, and no variable points at the
    // caller's own directories.
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.remove(QStringLiteral("XDG_CACHE_HOME"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    QProcess reader;
    reader.setProcessEnvironment(environment);
    reader.setProcessChannelMode(QProcess::MergedChannels);
    const QString launcher = installed(QStringLiteral("/usr/bin/lectern"));
    // setpriv sets the real and effective user and group to nobody and nogroup and drops the
    // supplementary groups before it runs the launcher with the file to open.
    if (root)
        reader.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                                 QStringLiteral("--clear-groups"), launcher, opened});
    else
        reader.start(launcher, {opened});
    QVERIFY2(reader.waitForStarted(), qPrintable(reader.errorString()));

    // Opening a file puts it on the recent files, read from and written back to config.dat.
    const auto settings = [&configPath] {
        // The file is read again on every call; a file that is missing or not readable gives an
        // empty array, so the wait retries instead of failing.
        QFile config(configPath);
        return config.open(QIODevice::ReadOnly) ? config.readAll() : QByteArray();
    };
    // Polls for up to 30 seconds until the opened file is File1 and earlier has moved down to
    // File2; on failure it prints the settings and whatever the reader wrote.
    QTRY_VERIFY2_WITH_TIMEOUT(settings().contains("File1=" + opened.toUtf8() + '\n')
                                  && settings().contains("File2=" + earlier.toUtf8() + '\n'),
                              qPrintable(settings() + reader.readAll()), 30000);
    // The reader may not fall back to writing its settings beside the program.
    QVERIFY(!QFileInfo::exists(programDirectory + QStringLiteral("/config.dat")));
    // As root, the settings must have been written by the reader running as nobody, not by the
    // test.
    if (root)
        QCOMPARE(QFileInfo(configPath).owner(), QStringLiteral("nobody"));
    // terminate() sends SIGTERM, and waitForFinished() then waits for the reader to exit.
    reader.terminate();
    QVERIFY(reader.waitForFinished());
}

LECTERN_TEST_MAIN(TestPackage, NeedsDisplay)

#include "tst_package.moc"
