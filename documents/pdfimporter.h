#pragma once

#include "documentimporter.h"

// PDF through Poppler: the text of each page in reading order, lines joined into paragraphs,
// words hyphenated at a line's end joined again, lines in a larger type made headings.
class PdfImporter : public DocumentImporter
{
public:
    ImportedDocument import(const QString &fileName, const ImportOptions &options, ImportProgress &progress) const override;
};
