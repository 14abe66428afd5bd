#pragma once

#include "documentimporter.h"

// A scanned page saved as a picture (PNG, JPEG, TIFF, each page of a TIFF in turn), read
// by text recognition and laid out as a PDF's pages are.
class PictureImporter : public DocumentImporter
{
public:
    ImportedDocument import(const QString &fileName, const ImportOptions &options, ImportProgress &progress) const override;
};
