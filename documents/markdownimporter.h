#pragma once

#include "documentimporter.h"

// Markdown, through Qt's own Markdown import.
class MarkdownImporter : public DocumentImporter
{
public:
    ImportedDocument import(const QString &fileName, const ImportOptions &options, ImportProgress &progress) const override;
};
