#pragma once

#include "documentimporter.h"

// A speech document (SSML): its text, with the pauses and the stretches said otherwise
// in ImportedDocument::speech.
class SsmlImporter : public DocumentImporter
{
public:
    ImportedDocument import(const QString &fileName, const ImportOptions &options, ImportProgress &progress) const override;
};
