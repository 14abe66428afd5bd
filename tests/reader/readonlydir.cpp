/*
 * Fills a small file system with the given files, makes the listed programs runnable, then locks
 * it. It uses the file system's own read-only switch when it is mounted, and otherwise strips
 * write permission from each file and from the directory. isValid() reports whether both writing
 * and locking worked. When permissions were used, the destructor gives the directory back owner
 * write so it can be removed.
 */
#include "readonlydir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ReadOnlyDir::ReadOnlyDir(const QList<QPair<QString, QByteArray>> &files, const QStringList &programs)
    : m_fileSystem("size=32m")
{
    for (const auto &[name, content] : files) {
        QDir().mkpath(QFileInfo(filePath(name)).path());
        QFile file(filePath(name));
        // A file that cannot be written in full ends the constructor early, leaving m_valid false
        // and nothing locked.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return;
    }
    for (const QString &program : programs)
        QFile::setPermissions(filePath(program), QFile::ReadOwner | QFile::ExeOwner);
    // Programs were already set to read and execute for the owner only, so the lock below keeps
    // them without write.
    m_valid = m_fileSystem.isMounted() ? m_fileSystem.makeReadOnly() : lockByPermissions(files);
}

ReadOnlyDir::~ReadOnlyDir()
{
    // A mounted file system needs no undo here; a directory locked by permissions would otherwise
    // stay unwritable to its own cleanup.
    if (!m_fileSystem.isMounted())
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Without root there is no tmpfs of our own; permissions hold against everyone but root.
bool ReadOnlyDir::lockByPermissions(const QList<QPair<QString, QByteArray>> &files) const
{
    const QFile::Permissions write = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
    for (const auto &file : files)
        QFile::setPermissions(filePath(file.first), QFile::permissions(filePath(file.first)) & ~write);
    return QFile::setPermissions(path(), QFile::ReadOwner | QFile::ExeOwner);
}

bool ReadOnlyDir::isValid() const
{
    return m_valid;
}

QString ReadOnlyDir::path() const
{
    return m_fileSystem.path();
}

QString ReadOnlyDir::filePath(const QString &name) const
{
    return m_fileSystem.filePath(name);
}
