#pragma once

#include "importeddocument.h"

#include <QString>

class QXmlStreamReader;
class RichTextWriter;
class ZipArchive;

// What office documents (ODT, DOCX) have in common once their body has been read.
namespace OfficeDocument {

// The document written by `writer` from the body read by `body`, titled by the first
// <title> of the metadata part `metadataEntry` ("meta.xml", "docProps/core.xml"), else
// by its first heading, else by its file name. Throws LecternError when the body's XML
// was damaged.
ImportedDocument finish(const QXmlStreamReader &body, const RichTextWriter &writer, const ZipArchive &zip,
                        const QString &metadataEntry, const QString &fileName);

} // namespace OfficeDocument
