#pragma once

#include "smallfilesystem.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A directory whose files can be read but not written or replaced, even by root
// (a read-only tmpfs when running as root, permissions otherwise).
class ReadOnlyDir
{
public:
    // Writes `files` (name → content; a name may start with subdirectories) into the
    // directory, then makes it read-only. The files named in `programs` can be run.
    explicit ReadOnlyDir(const QList<QPair<QString, QByteArray>> &files, const QStringList &programs = {});
    ~ReadOnlyDir();

    bool isValid() const;
    QString path() const;
    QString filePath(const QString &name) const;

private:
    bool lockByPermissions(const QList<QPair<QString, QByteArray>> &files) const;

    SmallFileSystem m_fileSystem;
    bool m_valid = false;
};
