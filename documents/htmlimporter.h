#pragma once

#include "documentimporter.h"

// Web pages, HTML and XHTML, through Qt's own HTML import; pictures and scripts are left out.
class HtmlImporter : public DocumentImporter
{
public:
    ImportedDocument import(const QString &fileName, const ImportOptions &options, ImportProgress &progress) const override;
};
