#include "stagedfile.h"

#include "lecternerror.h"

#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

StagedFile::StagedFile(const QString &fileName)
    : m_fileName(fileName)
{
    const QFileInfo info(fileName);
    m_staging.setFileTemplate(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!m_staging.open())
        throw LecternError(QStringLiteral("Cannot create the file %1: %2").arg(fileName, m_staging.errorString()));
    m_staging.close();
}

void StagedFile::commit()
{
    // Temporary files are private to their owner; the audio is an ordinary file.
    m_staging.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                             | QFile::ReadGroup | QFile::ReadOther);
    // rename() replaces the old file in one step, so a reader sees the old or the new file, never half.
    if (std::rename(QFile::encodeName(stagingName()).constData(), QFile::encodeName(m_fileName).constData()) != 0)
        throw LecternError(QStringLiteral("Cannot save the file %1: %2").arg(m_fileName, QString::fromLocal8Bit(std::strerror(errno))));
    m_staging.setAutoRemove(false);
}
