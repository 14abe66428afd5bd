#pragma once

#include <QByteArray>
#include <QString>

// Plain text files as the reader opens them.
namespace TextFile {

// The file's text with its line breaks kept (as "\n"). Throws LecternError naming the
// file and the cause when it cannot be read.
QString read(const QString &fileName);

// UTF-8, with each byte that is not part of a valid UTF-8 sequence taken as Latin-1.
QString decode(const QByteArray &bytes);

} // namespace TextFile
