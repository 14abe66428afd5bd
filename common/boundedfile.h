#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The whole content of `fileName`, when it holds at most `maxBytes`. A device or a pipe
// tells no size (/dev/zero never ends), so the limit is kept on what is read, one byte
// past it. Throws LecternError with the cause alone, for the caller to name the file:
// the system's reason, or "it is larger than N MB, too large for `kind`".
QByteArray readBoundedFile(const QString &fileName, qint64 maxBytes, const QString &kind);

// Whether `bytes` begin as XML does: with '<', after a byte order mark and white space.
bool startsLikeXml(QByteArrayView bytes);
