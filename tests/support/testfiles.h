#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` into the file `path`, in place of what it held: a file a test starts
// from. False when it could not be written whole.
bool writeFile(const QString &path, const QByteArray &bytes);
