/*
 * For each data row, builds a fresh home and either a writable or a read-only program directory,
 * points HOME at the temporary home, sets or unsets the XDG variables, and checks which paths
 * UserFiles picks for the settings and wave files. Expected paths are written relative to the
 * program directory or the home, and expected turns them into absolute ones.
 */
#include "readonlydir.h"
#include "scopedenvironment.h"
#include "testenvironment.h"
#include "userfiles.h"

#include <QFileInfo>
#include <QTemporaryDir>

// Where the programs write config.dat and temp.wav: beside them when they can, else in
// the user's XDG directories.
class TestUserFiles : public QObject
{
    Q_OBJECT

private slots:
    void filesGoWhereTheyCanBeWritten_data();
    void filesGoWhereTheyCanBeWritten();
};

void TestUserFiles::filesGoWhereTheyCanBeWritten_data()
{
    QTest::addColumn<bool>("programDirectoryWritable");
    QTest::addColumn<bool>("xdgVariablesSet");
    // Paths relative to the program directory ("@program/") or the home directory.
    QTest::addColumn<QString>("settingsFile");
    QTest::addColumn<QString>("waveFile");
    QTest::newRow("writable program directory") << true << true
        << QStringLiteral("@program/config.dat") << QStringLiteral("@program/temp.wav");
    QTest::newRow("read-only, XDG directories set") << false << true
        << QStringLiteral("xdg-config/lectern/config.dat") << QStringLiteral("xdg-cache/lectern/temp.wav");
    QTest::newRow("read-only, XDG defaults") << false << false
        << QStringLiteral(".config/lectern/config.dat") << QStringLiteral(".cache/lectern/temp.wav");
}

void TestUserFiles::filesGoWhereTheyCanBeWritten()
{
    QFETCH(bool, programDirectoryWritable);
    QFETCH(bool, xdgVariablesSet);
    QFETCH(QString, settingsFile);
    QFETCH(QString, waveFile);

    QTemporaryDir home;
    QTemporaryDir writableProgram;
    // Created with one file named lectern in it; the row stops if the directory could not be made
    // read-only.
    ReadOnlyDir readOnlyProgram({{QStringLiteral("lectern"), QByteArray("a program")}});
    QVERIFY2(readOnlyProgram.isValid(), "could not make a read-only directory");
    const QString program = (programDirectoryWritable ? writableProgram.path() : readOnlyProgram.path()) + QLatin1Char('/');
    ScopedEnvironment environment;
    environment.set("HOME", QFile::encodeName(home.path()));
    if (xdgVariablesSet) {
        environment.set("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("xdg-config"))));
        environment.set("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("xdg-cache"))));
    } else {
        // Unset so that UserFiles falls back to .config and .cache under HOME, as the third row
        // expects.
        environment.unset("XDG_CONFIG_HOME");
        environment.unset("XDG_CACHE_HOME");
    }
    // For example, @program/config.dat becomes the program path followed by config.dat, while
    // .config/lectern/config.dat becomes that path inside the temporary home.
    const auto expected = [&](QString relative) {
        return relative.startsWith(QLatin1String("@program/")) ? relative.replace(QLatin1String("@program/"), program)
                                                               : home.filePath(relative);
    };

    const UserFiles files(program);
    QCOMPARE(files.settingsFile(), expected(settingsFile));
    QCOMPARE(files.waveFile(), expected(waveFile));
    // The directories are there to be written into.
    QVERIFY(QFileInfo(QFileInfo(files.settingsFile()).path()).isWritable());
    QVERIFY(QFileInfo(QFileInfo(files.waveFile()).path()).isWritable());
}

LECTERN_TEST_MAIN(TestUserFiles, NeedsNothing)

#include "tst_userfiles.moc"
