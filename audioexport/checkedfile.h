#pragma once

#include <QString>
#include <QtGlobal>

// A file written by libraries that do not all pass a failed write on (libsndfile drops
// short writes inside its encoders; TagLib's writes return nothing): every read, write
// and resize goes through here, and the first failure is kept with its cause, so that a
// full disk cannot leave a cut-off file that looks complete. check() and sync() throw it.
class CheckedFile
{
public:
    // Opens `path` for reading and writing; `displayName` is the name errors give, the
    // file the user asked for rather than where it is staged. Throws LecternError.
    CheckedFile(const QString &path, const QString &displayName);
    ~CheckedFile();
    CheckedFile(const CheckedFile &) = delete;
    CheckedFile &operator=(const CheckedFile &) = delete;

    QString displayName() const { return m_displayName; }

    // As read(2) and write(2) at the current position, whole or -1; a failure is kept.
    qint64 read(char *data, qint64 size);
    qint64 write(const char *data, qint64 size);
    // As lseek(2); returns the new position, -1 on failure.
    qint64 seek(qint64 offset, int whence);
    qint64 position() const;
    qint64 size() const;
    bool resize(qint64 size);

    // Throws LecternError "Cannot write NAME: cause" when anything failed so far.
    void check() const;
    // Puts the file on the disk (fsync), where a file system that allocates late reports
    // the space it lacks, then check()s.
    void sync();

private:
    void failed(int error);

    int m_fd = -1;
    QString m_displayName;
    int m_error = 0; // errno of the first failure
};
