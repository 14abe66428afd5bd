/*
 * Reads a file with a size limit, and checks whether bytes begin like XML.
 */
#include "boundedfile.h"

#include "lecternerror.h"

#include <QFile>

QByteArray readBoundedFile(const QString &fileName, qint64 maxBytes, const QString &kind)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw LecternError(file.errorString());
    // Reading one byte past the limit is how an oversized file is detected without asking its
    // size.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw LecternError(file.errorString());
    if (bytes.size() > maxBytes)
        throw LecternError(QStringLiteral("it is larger than %1 MB, too large for %2").arg(maxBytes / (1024 * 1024)).arg(kind));
    return bytes;
}

bool startsLikeXml(QByteArrayView bytes)
{
    // A UTF-8 byte order mark is skipped before the leading white space is trimmed.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    return bytes.trimmed().startsWith('<');
}
