/*
 * Imports a file as unformatted text, titled by its file name, decoded with the options' encoding,
 * and reports no progress.
 */
#include "plaintextimporter.h"

#include "textfile.h"

#include <QFileInfo>

ImportedDocument PlainTextImporter::import(const QString &fileName, const ImportOptions &options, ImportProgress &) const
{
    ImportedDocument document;
    document.title = QFileInfo(fileName).completeBaseName();
    document.markup = ImportedDocument::Markup::PlainText;
    document.text = TextFile::read(fileName, options.encoding);
    return document;
}
