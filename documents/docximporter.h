#pragma once

#include "documentimporter.h"

// Word documents (Office Open XML): paragraphs, headings, bold and italics from word/document.xml.
class DocxImporter : public DocumentImporter
{
public:
    ImportedDocument import(const QString &fileName, const ImportOptions &options, ImportProgress &progress) const override;
};
