#pragma once

#include <QByteArray>
#include <QString>

// Plain text files as the reader opens them.
namespace TextFile {

// The file's bytes. Throws LecternError naming the file and the cause when it cannot be read.
QByteArray readBytes(const QString &fileName);

// The file's text with its line breaks kept (as "\n"), decoded by decodeDetected().
// Throws LecternError naming the file and the cause when it cannot be read.
QString read(const QString &fileName, const QByteArray &encoding = QByteArray());

// The text in `encoding` when one is given; otherwise in the encoding its byte order
// mark names, else as UTF-8 when it is valid UTF-8, else in the one uchardet finds when
// the bytes decode cleanly in it, else by decode(). Throws LecternError when `encoding` is not one the system knows.
QString decodeDetected(const QByteArray &bytes, const QByteArray &encoding = QByteArray());

// UTF-8, with each byte that is not part of a valid UTF-8 sequence taken as Latin-1.
QString decode(const QByteArray &bytes);

} // namespace TextFile
