#pragma once

#include "documentimporter.h"

// OpenDocument text (Writer): paragraphs, headings, bold and italics from content.xml.
class OdtImporter : public DocumentImporter
{
public:
    ImportedDocument import(const QString &fileName, const ImportOptions &options, ImportProgress &progress) const override;
};
