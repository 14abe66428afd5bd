#pragma once

#include "documentimporter.h"

// EPUB 2 and 3 books: the documents of the spine that have text, each a chapter, in
// reading order (those outside the main flow last), titled from the navigation document's
// table of contents (EPUB 3) or the NCX (EPUB 2); the navigation document itself is not
// read. A book whose chapters are encrypted (DRM) is refused.
class EpubImporter : public DocumentImporter
{
public:
    ImportedDocument import(const QString &fileName, const ImportOptions &options, ImportProgress &progress) const override;
};
