#include "epubimporter.h"

#include "htmlmarkup.h"
#include "importprogress.h"
#include "lecternerror.h"
#include "ziparchive.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

struct ManifestItem
{
    QString path; // inside the zip
    QString mediaType;
    QStringList properties;
};

struct Package
{
    QString title;
    QHash<QString, ManifestItem> manifest; // by id
    QStringList spine;                     // manifest ids, in reading order
    QString ncxId;                         // the EPUB 2 table of contents
};

[[noreturn]] void fail(const QString &fileName, const QString &cause)
{
    throw LecternError(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(fileName), cause));
}

// `href` as written in `base` (a path inside the zip), as a path inside the zip.
QString resolve(const QString &base, const QString &href)
{
    const QString path = QUrl::fromPercentEncoding(href.section(QLatin1Char('#'), 0, 0).toUtf8());
    const QString folder = base.contains(QLatin1Char('/')) ? base.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/') : QString();
    return QDir::cleanPath(folder + path);
}

bool isFont(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("ttf") || suffix == QLatin1String("otf") || suffix == QLatin1String("woff")
           || suffix == QLatin1String("woff2");
}

// Fonts may be obfuscated by the publisher; anything else encrypted is DRM.
void refuseProtectedBook(const ZipArchive &zip)
{
    const QString encryption = QStringLiteral("META-INF/encryption.xml");
    if (!zip.contains(encryption))
        return;
    QXmlStreamReader xml(zip.read(encryption));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("CipherReference")
            && !isFont(xml.attributes().value(QLatin1String("URI")).toString()))
            throw LecternError(QStringLiteral("This book is protected (DRM) and cannot be read"));
    }
}

QString packagePath(const QString &fileName, const ZipArchive &zip)
{
    QXmlStreamReader xml(zip.read(QStringLiteral("META-INF/container.xml")));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("rootfile"))
            return xml.attributes().value(QLatin1String("full-path")).toString();
    }
    fail(fileName, QStringLiteral("its container names no package document"));
}

Package readPackage(const QString &path, const ZipArchive &zip)
{
    Package package;
    QXmlStreamReader xml(zip.read(path));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("title") && package.title.isEmpty()) {
            package.title = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        } else if (xml.name() == QLatin1String("item")) {
            package.manifest.insert(attributes.value(QLatin1String("id")).toString(),
                                    {resolve(path, attributes.value(QLatin1String("href")).toString()),
                                     attributes.value(QLatin1String("media-type")).toString(),
                                     attributes.value(QLatin1String("properties")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts)});
        } else if (xml.name() == QLatin1String("spine")) {
            package.ncxId = attributes.value(QLatin1String("toc")).toString();
        } else if (xml.name() == QLatin1String("itemref")) {
            package.spine.append(attributes.value(QLatin1String("idref")).toString());
        }
    }
    return package;
}

// The titles of an EPUB 3 navigation document's table of contents.
QStringList navigationTitles(const QByteArray &bytes)
{
    QStringList titles;
    QXmlStreamReader xml(bytes);
    int tocDepth = 0; // nesting of <nav> elements from the table of contents' own
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("nav")) {
            if (tocDepth > 0 || xml.attributes().value(QLatin1String("http://www.idpf.org/2007/ops"), QLatin1String("type")) == QLatin1String("toc"))
                ++tocDepth;
        } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("nav") && tocDepth > 0) {
            --tocDepth;
        } else if (token == QXmlStreamReader::StartElement && tocDepth > 0 && xml.name() == QLatin1String("a")) {
            titles.append(xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified());
        }
    }
    return titles;
}

// The titles of an EPUB 2 NCX's navigation points.
QStringList ncxTitles(const QByteArray &bytes)
{
    QStringList titles;
    QXmlStreamReader xml(bytes);
    bool inLabel = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("navLabel"))
            inLabel = true;
        else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("navLabel"))
            inLabel = false;
        else if (token == QXmlStreamReader::StartElement && inLabel && xml.name() == QLatin1String("text"))
            titles.append(xml.readElementText().simplified());
    }
    return titles;
}

QStringList chapterTitles(const Package &package, const ZipArchive &zip)
{
    for (const ManifestItem &item : package.manifest) {
        if (item.properties.contains(QLatin1String("nav")) && zip.contains(item.path))
            return navigationTitles(zip.read(item.path));
    }
    const auto ncx = package.manifest.constFind(package.ncxId);
    if (ncx != package.manifest.cend() && zip.contains(ncx->path))
        return ncxTitles(zip.read(ncx->path));
    return {};
}

} // namespace

ImportedDocument EpubImporter::import(const QString &fileName, const ImportOptions &, ImportProgress &progress) const
{
    const ZipArchive zip(fileName);
    refuseProtectedBook(zip);
    const Package package = readPackage(packagePath(fileName, zip), zip);
    if (package.spine.isEmpty())
        fail(fileName, QStringLiteral("its package lists no chapters"));
    QStringList chapters;
    for (const QString &id : package.spine) {
        const auto item = package.manifest.constFind(id);
        if (item == package.manifest.cend())
            fail(fileName, QStringLiteral("its reading order names %1, which its manifest does not list").arg(id));
        if (!zip.contains(item->path))
            fail(fileName, QStringLiteral("its reading order names %1, which is missing from it").arg(item->path));
    }
    for (qsizetype at = 0; at < package.spine.size(); ++at) {
        progress.step(at, package.spine.size());
        const QString html = HtmlMarkup::decode(zip.read(package.manifest.value(package.spine.at(at)).path));
        chapters.append(HtmlMarkup::withoutPictures(HtmlMarkup::body(html)));
    }
    ImportedDocument document;
    document.title = package.title.isEmpty() ? QFileInfo(fileName).completeBaseName() : package.title;
    document.markup = ImportedDocument::Markup::Html;
    document.text = chapters.join(QString());
    document.chapterTitles = chapterTitles(package, zip);
    return document;
}
