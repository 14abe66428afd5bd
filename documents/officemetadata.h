#pragma once

#include <QString>

class ZipArchive;

// What office documents (ODT, DOCX) say of themselves in their metadata part.
namespace OfficeMetadata {

// The text of the first <title> element of `entry` (such as "meta.xml" or
// "docProps/core.xml"); empty when the entry or the title is missing.
QString title(const ZipArchive &zip, const QString &entry);

} // namespace OfficeMetadata
