#pragma once

#include "footnotes.h"
#include "importeddocument.h"

#include <QByteArray>
#include <QString>

class ImportProgress;

// What the user chose for a file that cannot be read without it.
struct ImportOptions
{
    QByteArray encoding; // a plain text file's encoding; empty to detect it
    QString password;    // an encrypted PDF's password
    FootnoteReading footnotes = FootnoteReading::AfterParagraph; // a PDF's or a scan's
};

// Reads one document format. Importers run off the window's thread: they touch no
// widget, report through `progress` and stop when it says so (ImportCanceled).
// Failures throw LecternError with the file's name and the cause.
class DocumentImporter
{
public:
    virtual ~DocumentImporter() = default;

    virtual ImportedDocument import(const QString &fileName, const ImportOptions &options,
                                    ImportProgress &progress) const = 0;
};
