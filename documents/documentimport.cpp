/*
 * Opens one file the way the reader does. It first refuses folders, devices and files over the
 * size limit, all before reading anything. It then finds the format from the file itself and hands
 * the file to a new importer for that format. A document that nests too deeply is refused with one
 * message, whether the importer throws NestedTooDeeply or returns a document that reports it.
 */
#include "documentimport.h"

#include "docximporter.h"
#include "epubimporter.h"
#include "htmlimporter.h"
#include "importprogress.h"
#include "pictureimporter.h"
#include "lecternerror.h"
#include "markdownimporter.h"
#include "markupnesting.h"
#include "odtimporter.h"
#include "pdfimporter.h"
#include "plaintextimporter.h"
#include "ssmlimporter.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

[[noreturn]] void refuseNesting(const QString &name)
{
    throw LecternError(QStringLiteral("Cannot open %1: the document nests too deeply").arg(name));
}

// Plain text is the fallback: the PlainText case breaks out to the final return, so every format
// value yields an importer and none yields null.
std::unique_ptr<DocumentImporter> importerFor(DocumentFormat format)
{
    switch (format) {
    case DocumentFormat::Html:
        return std::make_unique<HtmlImporter>();
    case DocumentFormat::Markdown:
        return std::make_unique<MarkdownImporter>();
    case DocumentFormat::Epub:
        return std::make_unique<EpubImporter>();
    case DocumentFormat::Pdf:
        return std::make_unique<PdfImporter>();
    case DocumentFormat::Odt:
        return std::make_unique<OdtImporter>();
    case DocumentFormat::Docx:
        return std::make_unique<DocxImporter>();
    case DocumentFormat::Picture:
        return std::make_unique<PictureImporter>();
    case DocumentFormat::Ssml:
        return std::make_unique<SsmlImporter>();
    case DocumentFormat::PlainText:
        break;
    }
    return std::make_unique<PlainTextImporter>();
}

} // namespace

DocumentImport DocumentImport::run(const QString &fileName, const ImportOptions &options, ImportProgress &progress)
{
    const QFileInfo file(fileName);
    const QString name = QDir::toNativeSeparators(fileName);
    if (file.isDir())
        throw LecternError(QStringLiteral("Cannot open %1: it is a folder, not a file").arg(name));
    // A pipe or a device never ends (/dev/zero) or waits for a writer: only files are read.
    if (file.exists() && !file.isFile())
        throw LecternError(QStringLiteral("Cannot open %1: it is not a regular file").arg(name));
    // A file that does not exist passes the checks above, because exists() is false and its size
    // is 0, and is left to sniff. The message divides by 1 MiB, so 268435456 bytes reads as 256
    // MB.
    if (file.size() > MaximumFileSize)
        throw LecternError(QStringLiteral("Cannot open %1: it is larger than %2 MB, more than the reader can hold")
                               .arg(name).arg(MaximumFileSize / (1024 * 1024)));
    DocumentImport import;
    import.format = DocumentFormats::sniff(fileName);
    // Reports the first step before the importer runs, since an importer may take long before its
    // own first report.
    progress.step(0, 1);
    try {
        import.document = importerFor(import.format)->import(fileName, options, progress);
    } catch (const NestedTooDeeply &) {
        refuseNesting(name);
    }
    // An importer can build an overly deep document without throwing, so the finished document is
    // checked as well.
    if (import.document.nestsTooDeeply())
        refuseNesting(name);
    return import;
}
