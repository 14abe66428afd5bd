/*
 * Produces an EPUB 3 package document with media overlays. It either streams a book's OPF through
 * a reader and writer, changing it on the way, or writes a new one from scratch. Both paths share
 * writeMetadata, which appends the modification time, the durations and the active class, and
 * writeItems, which appends the new manifest items. idsOf collects the ids already used, so new
 * ones can be chosen that do not clash.
 */
#include "packagedocument.h"

#include "lecternerror.h"
#include "mediaoverlay.h"
#include "xmlcopy.h"

#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString Opf = QStringLiteral("http://www.idpf.org/2007/opf");
const QString Dc = QStringLiteral("http://purl.org/dc/elements/1.1/");

// The metadata this export writes anew: any the book had of them would contradict it.
bool isReplacedMeta(const QXmlStreamReader &xml)
{
    const QStringView property = xml.attributes().value(QLatin1String("property"));
    return xml.name() == QLatin1String("meta")
           && (property == QLatin1String("dcterms:modified") || property.startsWith(QLatin1String("media:")));
}

// The start of the element at hand, its attributes as they were but for `replaced` (those
// of empty value left out).
void copyStart(QXmlStreamWriter &writer, const QXmlStreamReader &xml, const QHash<QString, QString> &replaced)
{
    XmlCopy::elementStart(writer, xml);
    for (const QXmlStreamAttribute &attribute : xml.attributes()) {
        // Replaced attributes are matched by qualified name and dropped here, then written anew
        // below. An item absent from m_overlays therefore loses any media-overlay it had.
        if (!replaced.contains(attribute.qualifiedName().toString()))
            writer.writeAttribute(attribute);
    }
    for (auto it = replaced.cbegin(); it != replaced.cend(); ++it) {
        // An empty value writes nothing, which removes the attribute.
        if (!it.value().isEmpty())
            writer.writeAttribute(it.key(), it.value());
    }
}


} // namespace

PackageDocument::PackageDocument(const QList<Item> &items, const QHash<QString, QString> &overlays, const QString &activeClass)
    : m_items(items)
    , m_overlays(overlays)
    , m_activeClass(activeClass)
{
}

QSet<QString> PackageDocument::idsOf(const QByteArray &opf)
{
    QSet<QString> ids;
    QXmlStreamReader xml(opf);
    // Ids of start elements in any namespace are taken; a repeated id is kept once. On malformed
    // input, the ids read before the error are returned.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.attributes().hasAttribute(QLatin1String("id")))
            ids.insert(xml.attributes().value(QLatin1String("id")).toString());
    }
    return ids;
}

QByteArray PackageDocument::rewritten(const QByteArray &opf) const
{
    QByteArray out;
    QXmlStreamReader xml(opf);
    QXmlStreamWriter writer(&out);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Only OPF elements are changed; Dublin Core and other elements are copied as they are.
        const bool opfElement = xml.namespaceUri() == Opf;
        if (token == QXmlStreamReader::StartElement && opfElement && xml.name() == QLatin1String("package")) {
            // The version is forced to 3.0; the package's other attributes are kept.
            copyStart(writer, xml, {{QStringLiteral("version"), QStringLiteral("3.0")}});
        } else if (token == QXmlStreamReader::StartElement && opfElement && isReplacedMeta(xml)) {
            // Skipping reads through the element's end, so neither the old meta nor its content
            // reaches the writer.
            xml.skipCurrentElement();
        } else if (token == QXmlStreamReader::StartElement && opfElement && xml.name() == QLatin1String("item")) {
            const QString id = xml.attributes().value(QLatin1String("id")).toString();
            copyStart(writer, xml, {{QStringLiteral("media-overlay"), m_overlays.value(id)}});
        } else if (token == QXmlStreamReader::EndElement && opfElement && xml.name() == QLatin1String("metadata")) {
            // The new metadata goes just before </metadata>, after everything the book had.
            writeMetadata(writer);
            XmlCopy::token(writer, xml);
        } else if (token == QXmlStreamReader::EndElement && opfElement && xml.name() == QLatin1String("manifest")) {
            // The new items likewise go just before </manifest>, after the book's own.
            writeItems(writer);
            XmlCopy::token(writer, xml);
        } else {
            XmlCopy::token(writer, xml);
        }
    }
    // A reader error makes atEnd true, so the loop stops there, and the output so far is
    // discarded.
    if (xml.hasError())
        throw LecternError(QStringLiteral("its package document is not well-formed (line %1: %2)").arg(xml.lineNumber()).arg(xml.errorString()));
    return out;
}

QByteArray PackageDocument::made(const Metadata &metadata, const QStringList &spine) const
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(Opf);
    xml.writeStartElement(Opf, QStringLiteral("package"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("3.0"));
    // This points at the dc:identifier written below with the id book-id.
    xml.writeAttribute(QStringLiteral("unique-identifier"), QStringLiteral("book-id"));
    xml.writeStartElement(Opf, QStringLiteral("metadata"));
    xml.writeNamespace(Dc, QStringLiteral("dc"));
    xml.writeStartElement(Dc, QStringLiteral("identifier"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("book-id"));
    xml.writeCharacters(metadata.identifier);
    xml.writeEndElement();
    xml.writeTextElement(Dc, QStringLiteral("title"), metadata.title);
    xml.writeTextElement(Dc, QStringLiteral("language"), metadata.language);
    writeMetadata(xml);
    xml.writeEndElement();
    xml.writeStartElement(Opf, QStringLiteral("manifest"));
    writeItems(xml);
    xml.writeEndElement();
    xml.writeStartElement(Opf, QStringLiteral("spine"));
    for (const QString &id : spine) {
        xml.writeEmptyElement(Opf, QStringLiteral("itemref"));
        xml.writeAttribute(QStringLiteral("idref"), id);
    }
    // writeEndDocument closes the spine and package elements still open.
    xml.writeEndDocument();
    return out;
}

void PackageDocument::writeMetadata(QXmlStreamWriter &xml) const
{
    const auto meta = [&xml](const QString &property, const QString &value, const QString &refines = QString()) {
        xml.writeStartElement(Opf, QStringLiteral("meta"));
        xml.writeAttribute(QStringLiteral("property"), property);
        if (!refines.isEmpty())
            xml.writeAttribute(QStringLiteral("refines"), QLatin1Char('#') + refines);
        xml.writeCharacters(value);
        xml.writeEndElement();
    };
    // The time is in UTC to the second, with a literal Z.
    meta(QStringLiteral("dcterms:modified"), QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddThh:mm:ssZ")));
    qint64 total = 0;
    for (const Item &item : m_items) {
        // Items keeping the default -1 are not overlays: they get no duration and add nothing to
        // the total.
        if (item.durationMs < 0)
            continue;
        meta(QStringLiteral("media:duration"), MediaOverlay::clock(item.durationMs), item.id);
        total += item.durationMs;
    }
    // The book's duration, with no refines, is the sum of the overlays': 90000 and 30500 ms give
    // 0:02:00.500.
    meta(QStringLiteral("media:duration"), MediaOverlay::clock(total));
    // The active class is written even when it is empty.
    meta(QStringLiteral("media:active-class"), m_activeClass);
}

void PackageDocument::writeItems(QXmlStreamWriter &xml) const
{
    for (const Item &item : m_items) {
        xml.writeEmptyElement(Opf, QStringLiteral("item"));
        xml.writeAttribute(QStringLiteral("id"), item.id);
        xml.writeAttribute(QStringLiteral("href"), item.href);
        xml.writeAttribute(QStringLiteral("media-type"), item.mediaType);
        if (!item.properties.isEmpty())
            xml.writeAttribute(QStringLiteral("properties"), item.properties);
        if (!item.mediaOverlay.isEmpty())
            xml.writeAttribute(QStringLiteral("media-overlay"), item.mediaOverlay);
    }
}
