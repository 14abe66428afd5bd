#pragma once

#include "documentimporter.h"

// Plain text in any encoding: see TextFile::decodeDetected() for how it is found.
class PlainTextImporter : public DocumentImporter
{
public:
    ImportedDocument import(const QString &fileName, const ImportOptions &options, ImportProgress &progress) const override;
};
