#pragma once

#include "inifile.h"

#include <QStringList>

// The files the reader opened last, newest first, kept in config.dat's [RecentFiles]
// section as File1..File10.
class RecentFiles
{
public:
    static constexpr int MaximumCount = 10;

    explicit RecentFiles(const QString &settingsFileName);

    QStringList files() const;
    // Puts `fileName` first, once. Throws LecternError when config.dat cannot be written.
    void add(const QString &fileName);
    // Throws LecternError when config.dat cannot be written.
    void remove(const QStringList &fileNames);

private:
    void store(const QStringList &files);

    IniFile m_file;
};
