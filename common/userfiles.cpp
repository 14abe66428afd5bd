/*
 * Chooses once, at construction, where the settings and the wave file go, and makes the directory
 * again each time a path is asked for.
 */
#include "userfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

UserFiles::UserFiles(const QString &programDirectory)
{
    // A writable program directory holds both files; otherwise settings and cache go to separate
    // XDG locations, each under lectern/.
    if (QFileInfo(programDirectory).isWritable()) {
        m_settingsDirectory = programDirectory;
        m_cacheDirectory = programDirectory;
        return;
    }
    const QString subdirectory = QStringLiteral("/lectern/");
    m_settingsDirectory = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + subdirectory;
    m_cacheDirectory = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + subdirectory;
}

QString UserFiles::settingsFile() const
{
    return madeDirectory(m_settingsDirectory) + QStringLiteral("config.dat");
}

QString UserFiles::waveFile() const
{
    return madeDirectory(m_cacheDirectory) + QStringLiteral("temp.wav");
}

QString UserFiles::madeDirectory(const QString &directory)
{
    // A failure here is not reported; it shows when the file is written.
    QDir().mkpath(directory);
    return directory;
}
