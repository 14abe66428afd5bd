#pragma once

#include <QString>
#include <QStringList>

enum class DocumentFormat { PlainText, Html, Markdown, Epub, Pdf, Odt, Docx, Picture, Ssml };

namespace DocumentFormats {

// The format of the file, found from its content (magic bytes, a zip's entries) and, for
// the formats that have none (Markdown), from its name. Throws LecternError naming the
// file and the cause when it cannot be read or holds nothing the reader can open.
DocumentFormat sniff(const QString &fileName);

// The open dialog's filters: every readable file, then each format, then all files.
QStringList nameFilters();

} // namespace DocumentFormats
