#pragma once

#include <QString>

// Where the programs keep what they write: config.dat and temp.wav. Beside the programs
// when their directory can be written (a per-user install, a build tree); otherwise, as
// in an install for the whole system, in the user's XDG configuration and cache
// directories, so that every user has files of their own.
class UserFiles
{
public:
    // `programDirectory`: ExeDir() of the running program, ending with a separator.
    explicit UserFiles(const QString &programDirectory);

    // The directories are made when missing; a write that still fails names the file.
    QString settingsFile() const;
    QString waveFile() const;

private:
    static QString madeDirectory(const QString &directory);

    QString m_settingsDirectory;
    QString m_cacheDirectory;
};
