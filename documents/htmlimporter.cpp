/*
 * Reads an HTML file into an ImportedDocument. It decodes the bytes, takes the page's title and
 * declared language, and keeps only the body, with pictures and scripts removed.
 */
#include "htmlimporter.h"

#include "htmlmarkup.h"
#include "textfile.h"

#include <QFileInfo>

ImportedDocument HtmlImporter::import(const QString &fileName, const ImportOptions &options, ImportProgress &) const
{
    const QByteArray bytes = TextFile::readBytes(fileName);
    // A chosen encoding overrides whatever the page declares. Without one, HtmlMarkup::decode
    // looks for a declaration first.
    const QString html = options.encoding.isEmpty() ? HtmlMarkup::decode(bytes) : TextFile::decodeDetected(bytes, options.encoding);
    ImportedDocument document;
    document.title = HtmlMarkup::title(html);
    // A page without a title, or with an empty one, is named after its file: "notes.v2.html" gives
    // "notes.v2".
    if (document.title.isEmpty())
        document.title = QFileInfo(fileName).completeBaseName();
    document.markup = ImportedDocument::Markup::Html;
    document.text = HtmlMarkup::withoutPictures(HtmlMarkup::body(html));
    document.language = HtmlMarkup::language(html);
    return document;
}
