#include "readonlydir.h"

#include <QFile>
#include <QProcess>
#include <unistd.h>

namespace {

bool run(const QString &program, const QStringList &arguments)
{
    return QProcess::execute(program, arguments) == 0;
}

} // namespace

ReadOnlyDir::ReadOnlyDir(const QList<QPair<QString, QByteArray>> &files)
{
    if (!m_dir.isValid())
        return;
    const bool root = geteuid() == 0;
    if (root) {
        m_mounted = run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                  QStringLiteral("-o"), QStringLiteral("size=32m"),
                                                  QStringLiteral("tmpfs"), m_dir.path()});
        if (!m_mounted)
            return;
    }
    for (const auto &[name, content] : files) {
        QFile file(filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return;
    }
    m_valid = root ? run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_dir.path()})
                   : QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    if (!root) {
        for (const auto &file : files)
            QFile::setPermissions(filePath(file.first), QFile::ReadOwner);
    }
}

ReadOnlyDir::~ReadOnlyDir()
{
    if (m_mounted)
        run(QStringLiteral("umount"), {m_dir.path()});
    else
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool ReadOnlyDir::isValid() const
{
    return m_valid;
}

QString ReadOnlyDir::path() const
{
    return m_dir.path();
}

QString ReadOnlyDir::filePath(const QString &name) const
{
    return m_dir.filePath(name);
}
