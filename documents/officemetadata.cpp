/*
 * Reads an office package's metadata part with a streaming XML reader and stops at the first title
 * element found.
 */
#include "officemetadata.h"

#include "ziparchive.h"

#include <QXmlStreamReader>

namespace OfficeMetadata {

QString title(const ZipArchive &zip, const QString &entry)
{
    if (!zip.contains(entry))
        return {};
    QXmlStreamReader xml(zip.read(entry));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("title"))
            return xml.readElementText().simplified();
    }
    return {};
}

} // namespace OfficeMetadata
