#include "documentimport.h"

#include "docximporter.h"
#include "epubimporter.h"
#include "htmlimporter.h"
#include "lecternerror.h"
#include "markdownimporter.h"
#include "odtimporter.h"
#include "pdfimporter.h"
#include "plaintextimporter.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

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
    case DocumentFormat::PlainText:
        break;
    }
    return std::make_unique<PlainTextImporter>();
}

} // namespace

DocumentImport DocumentImport::run(const QString &fileName, const ImportOptions &options, ImportProgress &progress)
{
    if (QFileInfo(fileName).isDir())
        throw LecternError(QStringLiteral("Cannot open %1: it is a folder, not a file").arg(QDir::toNativeSeparators(fileName)));
    DocumentImport import;
    import.format = DocumentFormats::sniff(fileName);
    import.document = importerFor(import.format)->import(fileName, options, progress);
    return import;
}
