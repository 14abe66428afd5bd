#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole content of `fileName`; the old file stays as it was until
// every byte is on disk. Returns the cause of a failure, or an empty string.
QString writeWholeFile(const QString &fileName, const QByteArray &bytes);
