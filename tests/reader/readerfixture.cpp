/*
 * Sets up a throwaway program directory for one reader window. The default constructor copies the
 * image and page assets from the build directory into a temporary directory, with an optional
 * settings file beside them. start() creates and shows the window from there, and finish(), also
 * run by the destructor, closes and destroys it. configDat() reads back what the window left in
 * the settings file, so a test can check what closing saved.
 */
#include "readerfixture.h"

#include "testenvironment.h"
#include "userfiles.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextEdit>

QList<QPair<QString, QByteArray>> ReaderFixture::assetFiles()
{
    QList<QPair<QString, QByteArray>> files;
    const QDir bin(TestEnvironment::binDir());
    for (const QString &name : bin.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.htm"),
                                              QStringLiteral("*.jpg"), QStringLiteral("*.png")},
                                             QDir::Files)) {
        QFile file(bin.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files.append({name, file.readAll()});
    }
    return files;
}

// Runs from the given directory as it stands; nothing is copied, and the temporary directory stays
// unused.
ReaderFixture::ReaderFixture(const InDirectory &directory)
    : m_exeDir(directory.exeDir)
{
}

// m_dir is declared before m_exeDir, so the temporary directory already exists when its path is
// read here; the trailing slash lets callers append file names directly.
ReaderFixture::ReaderFixture(const QByteArray &configDat)
    : m_exeDir(m_dir.path() + QLatin1Char('/'))
{
    for (const auto &[name, content] : assetFiles()) {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
    // A null array skips writing, while an empty but non-null one writes an empty settings file.
    if (!configDat.isNull()) {
        QFile config(configPath());
        if (config.open(QIODevice::WriteOnly))
            config.write(configDat);
    }
}

ReaderFixture::~ReaderFixture()
{
    finish();
}

bool ReaderFixture::start()
{
    m_window = std::make_unique<TfrmBrowser>(exeDir());
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get());
}

void ReaderFixture::finish()
{
    if (!m_window)
        return;
    // What a test typed is let go without the question a user gets; the tests of the
    // question answer it themselves.
    m_window->reText->document()->setModified(false);
    // Closing before the reset runs the window's own close handling, which is where its settings
    // get saved.
    if (m_window->isVisible())
        m_window->close();
    m_window.reset();
}

QString ReaderFixture::exeDir() const
{
    return m_exeDir;
}

QString ReaderFixture::configPath() const
{
    return UserFiles(m_exeDir).settingsFile();
}

QByteArray ReaderFixture::configDat() const
{
    QFile config(configPath());
    return config.open(QIODevice::ReadOnly) ? config.readAll() : QByteArray();
}
