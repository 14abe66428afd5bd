#pragma once

#include <QString>
#include <QTemporaryFile>

// A file written unnamed and put in place by commit(), complete: until then nothing of it
// shows, and a file already there stays as it was. Dropped without commit(), it goes; and
// where the file system makes unnamed files (O_TMPFILE), a process killed meanwhile
// leaves nothing either. Elsewhere it is a hidden temporary file beside the named one.
// For writers that open a path themselves, which QSaveFile cannot serve.
class StagedFile
{
public:
    // Staged in `stagingFolder`, on the same file system as the file's own folder, when
    // that folder is yet to be made; beside the file when empty. Throws LecternError when
    // the folder does not take the file.
    explicit StagedFile(const QString &fileName, const QString &stagingFolder = QString());
    ~StagedFile();

    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    QString fileName() const { return m_fileName; }
    // Where to write meanwhile; a path of this process only.
    QString stagingName() const;

    // Puts what was written on the disk, where a file system that allocates late reports
    // the space it lacks; throws LecternError "Cannot write NAME: cause".
    void sync() const;
    // Replaces the named file with the staged one; throws LecternError with the cause.
    void commit();

private:
    void commitUnnamed();
    void commitTemporary();

    QString m_fileName;
    int m_unnamed = -1; // the descriptor of the unnamed file, when there is one
    QTemporaryFile m_staging; // else the hidden temporary file
};
