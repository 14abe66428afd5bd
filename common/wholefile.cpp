#include "wholefile.h"

#include <QSaveFile>
#include <cerrno>
#include <unistd.h>

// QSaveFile buffers what is written and, on some Qt versions, reports a failed flush only
// through its error string; its commit() ignores a failed sync. Either way a short file
// would take the place of the old one. So the data is flushed, counted and synced first.
QString writeWholeFile(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return file.errorString();
    if (file.size() != bytes.size())
        return QStringLiteral("only %1 of %2 bytes could be written").arg(file.size()).arg(bytes.size());
    if (::fsync(file.handle()) != 0)
        return qt_error_string(errno);
    return file.commit() ? QString() : file.errorString();
}
