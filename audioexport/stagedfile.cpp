#include "stagedfile.h"

#include "checkedfile.h"
#include "lecternerror.h"

#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Staged files are private to their owner; the audio is an ordinary file.
constexpr mode_t FileMode = 0644;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray descriptorPath(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

} // namespace

StagedFile::StagedFile(const QString &fileName, const QString &stagingFolder)
    : m_fileName(fileName)
{
    const QFileInfo info(fileName);
    const QString folder = stagingFolder.isEmpty() ? info.absolutePath() : stagingFolder;
    m_unnamed = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_unnamed >= 0)
        return;
    // File systems without unnamed files say so in one of these ways.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        throw LecternError(QStringLiteral("Cannot create the file %1: %2").arg(fileName, systemError()));
    m_staging.setFileTemplate(folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!m_staging.open())
        throw LecternError(QStringLiteral("Cannot create the file %1: %2").arg(fileName, m_staging.errorString()));
    m_staging.close();
}

StagedFile::~StagedFile()
{
    if (m_unnamed >= 0)
        ::close(m_unnamed);
}

// The writers open the unnamed file anew through its descriptor.
QString StagedFile::stagingName() const
{
    return m_unnamed >= 0 ? QFile::decodeName(descriptorPath(m_unnamed)) : m_staging.fileName();
}

void StagedFile::sync() const
{
    CheckedFile(stagingName(), m_fileName).sync();
}

void StagedFile::commit()
{
    if (m_unnamed >= 0)
        commitUnnamed();
    else
        commitTemporary();
}

// A new file gets its name in one step. An old one is replaced by renaming a named copy
// over it, so a reader sees the old or the new file, never half; only a process killed
// between the two steps leaves that copy.
void StagedFile::commitUnnamed()
{
    if (::fchmod(m_unnamed, FileMode) != 0)
        throw LecternError(QStringLiteral("Cannot save the file %1: %2").arg(m_fileName, systemError()));
    const QByteArray source = descriptorPath(m_unnamed);
    const QByteArray target = QFile::encodeName(m_fileName);
    if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0)
        return;
    if (errno != EEXIST)
        throw LecternError(QStringLiteral("Cannot save the file %1: %2").arg(m_fileName, systemError()));
    const QFileInfo info(m_fileName);
    const QByteArray named = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                               + QStringLiteral(".%1").arg(::getpid()));
    // One there can only be the copy of a killed process that had this process's number.
    ::unlink(named.constData());
    if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, named.constData(), AT_SYMLINK_FOLLOW) != 0)
        throw LecternError(QStringLiteral("Cannot save the file %1: %2").arg(m_fileName, systemError()));
    if (std::rename(named.constData(), target.constData()) != 0) {
        const QString cause = systemError();
        ::unlink(named.constData());
        throw LecternError(QStringLiteral("Cannot save the file %1: %2").arg(m_fileName, cause));
    }
}

void StagedFile::commitTemporary()
{
    m_staging.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                             | QFile::ReadGroup | QFile::ReadOther);
    // rename() replaces the old file in one step, so a reader sees the old or the new file, never half.
    if (std::rename(QFile::encodeName(stagingName()).constData(), QFile::encodeName(m_fileName).constData()) != 0)
        throw LecternError(QStringLiteral("Cannot save the file %1: %2").arg(m_fileName, systemError()));
    m_staging.setAutoRemove(false);
}
