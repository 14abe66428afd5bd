/*
 * Wraps up an office import once its body has been read to the end, since a body parse error is
 * only checked here. The writer already holds all the HTML, and this call adds only the title.
 */
#include "officedocument.h"

#include "lecternerror.h"
#include "richtextwriter.h"
#include "ziparchive.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace OfficeDocument {

namespace {

QString metadataTitle(const ZipArchive &zip, const QString &entry)
{
    if (!zip.contains(entry))
        return {};
    // The local name is compared, so a namespaced element such as dc:title also matches, whatever
    // its prefix.
    QXmlStreamReader xml(zip.read(entry));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("title"))
            return xml.readElementText().simplified();
    }
    // XML that is malformed ends the loop and gives an empty title rather than an error.
    return {};
}

} // namespace

ImportedDocument finish(const QXmlStreamReader &body, const RichTextWriter &writer, const ZipArchive &zip,
                        const QString &metadataEntry, const QString &fileName)
{
    // This check comes first, so a damaged body never yields a partly read document.
    if (body.hasError())
        throw LecternError(QStringLiteral("Cannot read %1: its text is damaged (%2)").arg(QDir::toNativeSeparators(fileName), body.errorString()));
    ImportedDocument document;
    document.title = metadataTitle(zip, metadataEntry);
    if (document.title.isEmpty())
        document.title = writer.firstHeading();
    if (document.title.isEmpty())
        document.title = QFileInfo(fileName).completeBaseName();
    document.markup = ImportedDocument::Markup::Html;
    document.text = writer.html();
    return document;
}

} // namespace OfficeDocument
