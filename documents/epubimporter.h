#pragma once

#include "documentimporter.h"

// EPUB 2 and 3 books: the chapters of the spine in order, their titles from the navigation
// document (EPUB 3) or the NCX (EPUB 2). A book whose chapters are encrypted (DRM) is refused.
class EpubImporter : public DocumentImporter
{
public:
    ImportedDocument import(const QString &fileName, const ImportOptions &options, ImportProgress &progress) const override;
};
