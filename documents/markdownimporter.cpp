#include "markdownimporter.h"

#include "textfile.h"

#include <QFileInfo>
#include <QRegularExpression>

ImportedDocument MarkdownImporter::import(const QString &fileName, const ImportOptions &options, ImportProgress &) const
{
    ImportedDocument document;
    document.title = QFileInfo(fileName).completeBaseName();
    document.markup = ImportedDocument::Markup::Markdown;
    document.text = TextFile::read(fileName, options.encoding);
    // Pictures are left out, as in the other formats: the reader reads text.
    static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\([^)]*\\)"));
    document.text.remove(picture);
    return document;
}
