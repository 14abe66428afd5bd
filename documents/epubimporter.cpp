/*
 * Turns an EPUB's zip into one HTML document of chapters. It refuses encrypted books, finds the
 * package document through META-INF/container.xml, and reads its metadata, manifest and spine.
 * Every spine entry is checked for being listed and present before any chapter is read. Titles are
 * looked up by zip path in a table built from the EPUB 3 navigation document or, when that is
 * missing, the EPUB 2 NCX. Each document in reading order is decoded, cut to its body without
 * pictures, and kept only if text remains, so chapter numbers and titles stay aligned.
 */
#include "epubimporter.h"

#include "htmlmarkup.h"
#include "importprogress.h"
#include "lecternerror.h"
#include "ziparchive.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

struct ManifestItem
{
    QString path; // inside the zip
    QString mediaType;
    QStringList properties;
};

struct SpineItem
{
    QString id; // in the manifest
    bool linear = true; // false: read after the main flow (linear="no")
};

struct Package
{
    // The first element named title, with its child text included and whitespace collapsed.
    QString title;
    QString language; // the book's first dc:language
    QHash<QString, ManifestItem> manifest; // by id
    QList<SpineItem> spine;                // in reading order
    QString ncxId;                         // the EPUB 2 table of contents
    QString coverId;                       // the EPUB 2 cover picture
};

[[noreturn]] void fail(const QString &fileName, const QString &cause)
{
    throw LecternError(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(fileName), cause));
}

// `href` as written in `base` (a path inside the zip), as a path inside the zip.
QString resolve(const QString &base, const QString &href)
{
    // Drops the fragment and decodes percent escapes: "Text/ch%201.xhtml#s2" becomes "Text/ch
    // 1.xhtml".
    const QString path = QUrl::fromPercentEncoding(href.section(QLatin1Char('#'), 0, 0).toUtf8());
    // This is the base's folder with its trailing slash, or nothing for a file at the zip's root,
    // and cleanPath then folds "..". For example, OEBPS/content.opf with ../Text/a.xhtml gives
    // Text/a.xhtml.
    const QString folder = base.contains(QLatin1Char('/')) ? base.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/') : QString();
    return QDir::cleanPath(folder + path);
}

bool isFont(const QString &path)
{
    // Decided by the suffix alone, in any case, so FONT.OTF counts as a font.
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
        // Any CipherReference naming a file that is not a font refuses the whole book; encrypted
        // fonts alone are let through.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("CipherReference")
            && !isFont(xml.attributes().value(QLatin1String("URI")).toString()))
            throw LecternError(QStringLiteral("This book is protected (DRM) and cannot be read"));
    }
}

QString packagePath(const QString &fileName, const ZipArchive &zip)
{
    // The first rootfile wins; a container that names none ends the import.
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
    // Elements are matched by local name only, without their namespace.
    QXmlStreamReader xml(zip.read(path));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // Only the first title and the first language are kept; later ones are ignored.
        if (xml.name() == QLatin1String("title") && package.title.isEmpty()) {
            package.title = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        } else if (xml.name() == QLatin1String("language") && package.language.isEmpty()) {
            package.language = xml.readElementText().trimmed();
        } else if (xml.name() == QLatin1String("item")) {
            package.manifest.insert(attributes.value(QLatin1String("id")).toString(),
                                    {resolve(path, attributes.value(QLatin1String("href")).toString()),
                                     attributes.value(QLatin1String("media-type")).toString(),
                                     attributes.value(QLatin1String("properties")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts)});
        } else if (xml.name() == QLatin1String("meta") && attributes.value(QLatin1String("name")) == QLatin1String("cover")) {
            package.coverId = attributes.value(QLatin1String("content")).toString();
        } else if (xml.name() == QLatin1String("spine")) {
            package.ncxId = attributes.value(QLatin1String("toc")).toString();
        } else if (xml.name() == QLatin1String("itemref")) {
            package.spine.append({attributes.value(QLatin1String("idref")).toString(),
                                  attributes.value(QLatin1String("linear")) != QLatin1String("no")});
        }
    }
    return package;
}

// The titles of a table of contents by the file each entry leads to; the first entry
// for a file titles it.
using Titles = QHash<QString, QString>;

// Resolves href against the file that holds it, so titles are keyed by the same zip paths as the
// manifest. Since fragments are dropped, several entries into one file leave only the first title,
// and an empty title never takes the slot.
void addTitle(Titles &titles, const QString &base, const QString &href, const QString &title)
{
    const QString path = resolve(base, href);
    if (!title.isEmpty() && !titles.contains(path))
        titles.insert(path, title);
}

// The entries of an EPUB 3 navigation document's table of contents, but for those
// `hidden`: a book's landmarks and page lists are no chapters.
Titles navigationTitles(const QString &path, const QByteArray &bytes)
{
    Titles titles;
    QXmlStreamReader xml(bytes);
    int depth = 0;
    int tocDepth = 0; // the depth of the table of contents' <nav>, 0 outside it
    int hiddenDepth = 0; // the depth of the outermost hidden element, 0 outside one
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // Comparing before the decrement matches the depth recorded at the element's start, so
            // the state ends exactly at its end tag.
            if (depth == tocDepth)
                tocDepth = 0;
            if (depth == hiddenDepth)
                hiddenDepth = 0;
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QXmlStreamAttributes attributes = xml.attributes();
        // Only the outermost hidden element is recorded, so a nested one cannot clear the state
        // early.
        if (!hiddenDepth && attributes.hasAttribute(QLatin1String("hidden")))
            hiddenDepth = depth;
        // The toc is recognized by the epub:type attribute in the OPS namespace, not by the nav's
        // position.
        if (!tocDepth && xml.name() == QLatin1String("nav")
            && attributes.value(QLatin1String("http://www.idpf.org/2007/ops"), QLatin1String("type")) == QLatin1String("toc"))
            tocDepth = depth;
        if (tocDepth && xml.name() == QLatin1String("a")) {
            const QString href = attributes.value(QLatin1String("href")).toString();
            // The link's text includes that of its child elements, collapsed to single spaces.
            const QString title = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            // The text was read to the element's end.
            --depth;
            // Links inside a hidden part still consume their text but add no title.
            if (!hiddenDepth)
                addTitle(titles, path, href, title);
        }
    }
    return titles;
}

// The navigation points of an EPUB 2 NCX: a label, then the file it leads to.
Titles ncxTitles(const QString &path, const QByteArray &bytes)
{
    Titles titles;
    QXmlStreamReader xml(bytes);
    bool inLabel = false;
    QString label;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // A label is held until the next <content>; a content element before any label gets an
        // empty one, which addTitle ignores.
        if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("navLabel"))
            inLabel = true;
        else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("navLabel"))
            inLabel = false;
        else if (token == QXmlStreamReader::StartElement && inLabel && xml.name() == QLatin1String("text"))
            label = xml.readElementText().simplified();
        else if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("content"))
            addTitle(titles, path, xml.attributes().value(QLatin1String("src")).toString(), label);
    }
    return titles;
}

// Returns the first item with the property in QHash's iteration order, which is unspecified when
// several items carry it.
const ManifestItem *itemWithProperty(const Package &package, QLatin1String property)
{
    for (const ManifestItem &item : package.manifest) {
        if (item.properties.contains(property))
            return &item;
    }
    return nullptr;
}

const ManifestItem *navigationDocument(const Package &package)
{
    return itemWithProperty(package, QLatin1String("nav"));
}

QByteArray coverPicture(const Package &package, const ZipArchive &zip)
{
    const ManifestItem *cover = itemWithProperty(package, QLatin1String("cover-image"));
    // The EPUB 3 cover-image property wins, and the EPUB 2 meta named cover is the fallback.
    if (!cover && package.manifest.contains(package.coverId))
        cover = &*package.manifest.constFind(package.coverId);
    // No cover, or one whose file is not in the zip, gives an empty picture.
    return cover && zip.contains(cover->path) ? zip.read(cover->path) : QByteArray();
}

Titles chapterTitles(const Package &package, const ZipArchive &zip)
{
    // A navigation document found in the zip is used even if its toc yields no titles; the NCX is
    // tried only without one.
    if (const ManifestItem *nav = navigationDocument(package); nav && zip.contains(nav->path))
        return navigationTitles(nav->path, zip.read(nav->path));
    const auto ncx = package.manifest.constFind(package.ncxId);
    if (ncx != package.manifest.cend() && zip.contains(ncx->path))
        return ncxTitles(ncx->path, zip.read(ncx->path));
    // With no table of contents, every chapter gets an empty title.
    return {};
}

// The spine's documents as they are read: the main flow, then what lies outside it
// (linear="no": notes, answers). The navigation document is the book's contents page,
// which the reader offers otherwise; it is not read as a chapter.
QList<ManifestItem> readingOrder(const Package &package)
{
    QList<ManifestItem> order;
    // Two passes over the spine: linear items first, then the linear="no" ones, each in spine
    // order.
    for (const bool linear : {true, false}) {
        for (const SpineItem &item : package.spine) {
            // import has checked that every spine id is in the manifest before this runs.
            const ManifestItem document = package.manifest.value(item.id);
            if (item.linear == linear && !document.properties.contains(QLatin1String("nav")))
                order.append(document);
        }
    }
    return order;
}

// Whether a chapter's HTML has words to read: a cover is a picture alone.
bool hasText(const QString &html)
{
    // Removes tags and three spellings of a no-break space, then trims; a page of only an image
    // and &nbsp; has no text left.
    static const QRegularExpression markup(QStringLiteral("<[^>]*>|&nbsp;|&#160;|&#xa0;"), QRegularExpression::CaseInsensitiveOption);
    return !QString(html).remove(markup).trimmed().isEmpty();
}

} // namespace

ImportedDocument EpubImporter::import(const QString &fileName, const ImportOptions &, ImportProgress &progress) const
{
    const ZipArchive zip(fileName);
    // DRM is refused before anything else in the book is read.
    refuseProtectedBook(zip);
    const Package package = readPackage(packagePath(fileName, zip), zip);
    if (package.spine.isEmpty())
        fail(fileName, QStringLiteral("its package lists no chapters"));
    // Every spine entry is checked up front, so a broken book fails before any chapter is
    // converted.
    for (const SpineItem &item : package.spine) {
        const auto document = package.manifest.constFind(item.id);
        if (document == package.manifest.cend())
            fail(fileName, QStringLiteral("its reading order names %1, which its manifest does not list").arg(item.id));
        if (!zip.contains(document->path))
            fail(fileName, QStringLiteral("its reading order names %1, which is missing from it").arg(document->path));
    }
    const Titles titles = chapterTitles(package, zip);
    const QList<ManifestItem> order = readingOrder(package);
    ImportedDocument document;
    QStringList chapters;
    for (qsizetype at = 0; at < order.size(); ++at) {
        // Progress counts spine documents read, whether or not they hold text.
        progress.step(at, order.size());
        const QString page = HtmlMarkup::decode(zip.read(order.at(at).path));
        const QString body = HtmlMarkup::withoutPictures(HtmlMarkup::body(page));
        // Chapters without text are dropped before they are numbered, so the index given to
        // chapterHtml is the position of the chapter's title in chapterTitles.
        if (!hasText(body))
            continue;
        chapters.append(ImportedDocument::chapterHtml(document.chapterTitles.size(), HtmlMarkup::inLanguage(body, HtmlMarkup::language(page))));
        // A chapter with no entry in the table of contents gets an empty title.
        document.chapterTitles.append(titles.value(order.at(at).path));
    }
    // Without a title, the file name minus its last suffix names the book.
    document.title = package.title.isEmpty() ? QFileInfo(fileName).completeBaseName() : package.title;
    document.markup = ImportedDocument::Markup::Html;
    // Chapters are joined with no separator between them.
    document.text = chapters.join(QString());
    document.language = package.language;
    document.cover = coverPicture(package, zip);
    return document;
}
