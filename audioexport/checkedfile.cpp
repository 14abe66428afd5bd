/*
 * Wraps a POSIX file descriptor so that every failed read, write, seek, resize or fsync is
 * recorded. failed() keeps only the first errno in m_error, check() turns it into a LecternError,
 * and sync() fsyncs and then checks. Once an error is kept, write() refuses all further writing.
 */
#include "checkedfile.h"

#include "lecternerror.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString causeOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

CheckedFile::CheckedFile(const QString &path, const QString &displayName)
    : m_displayName(displayName)
{
    // There is no O_CREAT, so the file must already exist. O_CLOEXEC keeps the descriptor out of
    // child processes.
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0)
        throw LecternError(QStringLiteral("Cannot open the file %1: %2").arg(displayName, causeOf(errno)));
}

CheckedFile::~CheckedFile()
{
    ::close(m_fd);
}

qint64 CheckedFile::read(char *data, qint64 size)
{
    // Reads until `size` bytes or end of file and retries on EINTR. Near the end it returns fewer
    // bytes: asking 10 with 4 left gives 4.
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::read(m_fd, data + done, size_t(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failed(errno);
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

// A write that stops short is retried, so that the cause (ENOSPC, EDQUOT, EIO) comes
// from the call that fails.
qint64 CheckedFile::write(const char *data, qint64 size)
{
    // After any kept failure, writes fail at once rather than add bytes after a gap.
    if (m_error)
        return -1;
    qint64 done = 0;
    while (done < size) {
        const ssize_t put = ::write(m_fd, data + done, size_t(size - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0) {
            failed(errno);
            return -1;
        }
        done += put;
    }
    return done;
}

qint64 CheckedFile::seek(qint64 offset, int whence)
{
    const off_t position = ::lseek(m_fd, off_t(offset), whence);
    if (position < 0)
        failed(errno);
    return position;
}

qint64 CheckedFile::position() const
{
    // A failed position query returns -1 but is not recorded as a failure.
    return ::lseek(m_fd, 0, SEEK_CUR);
}

qint64 CheckedFile::size() const
{
    struct stat status{};
    // Returns -1 when fstat fails, without recording it.
    return ::fstat(m_fd, &status) == 0 ? status.st_size : -1;
}

bool CheckedFile::resize(qint64 size)
{
    if (::ftruncate(m_fd, off_t(size)) == 0)
        return true;
    failed(errno);
    return false;
}

void CheckedFile::check() const
{
    if (m_error)
        throw LecternError(QStringLiteral("Cannot write %1: %2").arg(m_displayName, causeOf(m_error)));
}

void CheckedFile::sync()
{
    if (::fsync(m_fd) != 0)
        failed(errno);
    check();
}

void CheckedFile::failed(int error)
{
    // Later errors never replace the first, so the cause reported is the one that started the
    // trouble.
    if (!m_error)
        m_error = error;
}
