#pragma once

#include <QString>
#include <QTemporaryFile>

// A file written under a temporary name in its directory and put in place by commit(),
// complete: until then nothing of it shows, and a file already there stays as it was.
// Dropped without commit(), the temporary file goes. For writers that open a path
// themselves, which QSaveFile cannot serve.
class StagedFile
{
public:
    // Throws LecternError when the directory does not take the temporary file.
    explicit StagedFile(const QString &fileName);

    QString fileName() const { return m_fileName; }
    // Where to write meanwhile.
    QString stagingName() const { return m_staging.fileName(); }

    // Replaces the named file with the staged one; throws LecternError with the cause.
    void commit();

private:
    QString m_fileName;
    QTemporaryFile m_staging;
};
