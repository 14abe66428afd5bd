#pragma once

#include "documentformat.h"
#include "documentimporter.h"

// A file opened as the reader opens it: its format found, then read by that format's importer.
struct DocumentImport
{
    // Larger files are refused before they are read.
    static constexpr qint64 MaximumFileSize = 256 * 1024 * 1024;

    // Throws LecternError with the file's name and the cause, PasswordNeeded for a locked
    // file, ImportCanceled when `progress` is cancelled.
    static DocumentImport run(const QString &fileName, const ImportOptions &options, ImportProgress &progress);

    DocumentFormat format = DocumentFormat::PlainText;
    ImportedDocument document;
};
