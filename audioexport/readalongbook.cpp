/*
 * Builds EPUB 3 read-along books, where each sentence is highlighted as its audio plays.
 * fromDocument makes one page per chapter of a document's text, while fromEpub takes an existing
 * EPUB's content documents in reading order. Both go through addPage, which appends each page's
 * spoken text to m_text and records its range as the page's chapter. write pairs each page with
 * the audio at the same index, marks its sentences with spans through SentenceMarker and makes a
 * SMIL overlay for it. A made book then gets a new container and package; an existing book has its
 * entries copied, except those replaced, and its package rewritten.
 */
#include "readalongbook.h"

#include "chaptersplitter.h"
#include "coverpicture.h"
#include "documenttext.h"
#include "epubzip.h"
#include "exportoptions.h"
#include "htmlmarkup.h"
#include "importeddocument.h"
#include "lecternerror.h"
#include "mediaoverlay.h"
#include "packagedocument.h"
#include "sentencemarker.h"
#include "ziparchive.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString Xhtml = QStringLiteral("http://www.w3.org/1999/xhtml");
const QString Ops = QStringLiteral("http://www.idpf.org/2007/ops");
const QString XhtmlType = QStringLiteral("application/xhtml+xml");
// The class readers give the sentence being read; the book's style sheet marks it.
const QString ActiveClass = QStringLiteral("-epub-media-overlay-active");
// The selector must stay the same as ActiveClass, which the package names as the active class;
// write stores this as its own file in the read-along folder.
const QByteArray StyleSheet = QByteArrayLiteral(".-epub-media-overlay-active { background-color: #ffe37a; color: #000000; }\n");

QString folderOf(const QString &path)
{
    // Everything before the last slash, or empty for a name at the zip's root; "EPUB/text/a.xhtml"
    // gives "EPUB/text".
    return path.contains(QLatin1Char('/')) ? path.section(QLatin1Char('/'), 0, -2) : QString();
}

QString joined(const QString &folder, const QString &name)
{
    // An empty folder means the zip's root, so no leading slash is added.
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

// `path` inside the zip as a URL relative to the file at `from`.
QString href(const QString &from, const QString &path)
{
    // Both paths get a leading slash so QDir handles them as absolute names in the zip, not in the
    // working directory: from EPUB/content.opf to EPUB/text/a.xhtml gives "text/a.xhtml", and from
    // EPUB/text/a.xhtml to EPUB/readalong/r.css gives "../readalong/r.css".
    const QString relative = QDir(QLatin1Char('/') + folderOf(from)).relativeFilePath(QLatin1Char('/') + path);
    // Slashes and the listed sub-delimiters stay as they are; spaces and non-ASCII letters become
    // %XX escapes.
    return QString::fromUtf8(QUrl::toPercentEncoding(relative, "/!$&'()*+,;=:@"));
}

// Carries the book's name, so every failure message names the book; calling it always throws
// LecternError.
struct Fault
{
    QString book;
    [[noreturn]] void operator()(const QString &cause) const
    {
        throw LecternError(QStringLiteral("Cannot make a read-along book of %1: %2").arg(QDir::toNativeSeparators(book), cause));
    }
};

// `href` as written in the file at `base`, as a name inside the zip; empty when it leads out of it.
QString resolve(const QString &base, const QString &href)
{
    // Drops any fragment, then decodes percent escapes.
    const QString path = QUrl::fromPercentEncoding(href.section(QLatin1Char('#'), 0, 0).toUtf8());
    // The href is taken relative to the base's folder, and cleanPath folds "." and ".." segments
    // into it.
    const QString name = QDir::cleanPath(joined(folderOf(base), path));
    // Callers treat the empty result as a name that lies outside the book.
    return EpubZip::isSafeName(name) && !name.startsWith(QLatin1String("./")) ? name : QString();
}

// A manifest entry as read: its href resolved against the package, its media type and its
// space-separated properties.
struct Item
{
    QString path;
    QString mediaType;
    QStringList properties;
};

// An XHTML page in `language` up to the start of its body.
void startPage(QXmlStreamWriter &xml, const QString &title, const QString &language)
{
    xml.writeStartDocument();
    xml.writeDefaultNamespace(Xhtml);
    xml.writeNamespace(Ops, QStringLiteral("epub"));
    xml.writeStartElement(Xhtml, QStringLiteral("html"));
    // The language goes in both the HTML lang attribute and xml:lang.
    xml.writeAttribute(QStringLiteral("lang"), language);
    xml.writeAttribute(QStringLiteral("http://www.w3.org/XML/1998/namespace"), QStringLiteral("lang"), language);
    xml.writeStartElement(Xhtml, QStringLiteral("head"));
    xml.writeTextElement(Xhtml, QStringLiteral("title"), title);
    xml.writeEndElement();
    // The body is left open for the caller, whose writeEndDocument closes every element still
    // open.
    xml.writeStartElement(Xhtml, QStringLiteral("body"));
}

// A content document made of a chapter's text: its title as a heading, its paragraphs.
QByteArray pageOf(const QString &title, const QString &text, const QString &language)
{
    // Paragraphs are separated by a blank line, which may hold whitespace.
    static const QRegularExpression paragraphBreak(QStringLiteral("\\n\\s*\\n"));
    // Control characters that XML 1.0 cannot hold, apart from tab, LF and CR, and U+FFFE/U+FFFF,
    // become spaces so that the written page stays well-formed.
    static const QRegularExpression notXml(QStringLiteral("[\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f\\x{fffe}\\x{ffff}]"));
    QByteArray out;
    QXmlStreamWriter xml(&out);
    startPage(xml, title, language);
    xml.writeStartElement(Xhtml, QStringLiteral("section"));
    xml.writeAttribute(Ops, QStringLiteral("type"), QStringLiteral("chapter"));
    bool first = true;
    for (const QString &paragraph : QString(text).replace(notXml, QStringLiteral(" ")).split(paragraphBreak, Qt::SkipEmptyParts)) {
        if (paragraph.trimmed().isEmpty())
            continue;
        // Only the first non-blank paragraph can become the h1, and only if it matches the title
        // apart from runs of whitespace; with the title "Chapter  1", a first paragraph "Chapter
        // 1" is the heading.
        const bool heading = first && paragraph.simplified() == title.simplified();
        xml.writeTextElement(Xhtml, heading ? QStringLiteral("h1") : QStringLiteral("p"), paragraph.trimmed());
        first = false;
    }
    xml.writeEndDocument();
    return out;
}

// The navigation document of `pages` (path, title), at `path`.
QByteArray navigationOf(const QString &path, const QList<QPair<QString, QString>> &pages, const QString &title,
                        const QString &language)
{
    // Each link is made relative to the navigation document's own `path`, so it works wherever
    // that file is placed.
    QByteArray out;
    QXmlStreamWriter xml(&out);
    startPage(xml, title, language);
    xml.writeStartElement(Xhtml, QStringLiteral("nav"));
    xml.writeAttribute(Ops, QStringLiteral("type"), QStringLiteral("toc"));
    xml.writeTextElement(Xhtml, QStringLiteral("h1"), title);
    xml.writeStartElement(Xhtml, QStringLiteral("ol"));
    for (const auto &[page, pageTitle] : pages) {
        xml.writeStartElement(Xhtml, QStringLiteral("li"));
        xml.writeStartElement(Xhtml, QStringLiteral("a"));
        xml.writeAttribute(QStringLiteral("href"), href(path, page));
        xml.writeCharacters(pageTitle);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return out;
}

// Adds `part`, whose positions are from its start, to `markup` at `offset`.
void appendAt(SpeechMarkup &markup, const SpeechMarkup &part, int offset)
{
    // Each start, end and position is moved by `offset`; a pause at 5 in a part placed at 120 goes
    // to 125.
    for (const SpeechMarkup::Replacement &replacement : part.replacements)
        markup.replacements.append({replacement.start + offset, replacement.end + offset, replacement.spoken});
    for (const SpeechMarkup::Pause &pause : part.pauses)
        markup.pauses.append({pause.position + offset, pause.milliseconds});
    for (const SpeechMarkup::Prosody &stretch : part.prosody)
        markup.prosody.append({stretch.start + offset, stretch.end + offset, stretch.rateSteps, stretch.pitchSteps, stretch.volume});
}

// META-INF/container.xml names the package document at `packagePath` as the book's root file.
QByteArray containerFor(const QString &packagePath)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    const QString container = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:container");
    xml.writeStartDocument();
    xml.writeDefaultNamespace(container);
    xml.writeStartElement(container, QStringLiteral("container"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    xml.writeStartElement(container, QStringLiteral("rootfiles"));
    xml.writeEmptyElement(container, QStringLiteral("rootfile"));
    xml.writeAttribute(QStringLiteral("full-path"), packagePath);
    xml.writeAttribute(QStringLiteral("media-type"), QStringLiteral("application/oebps-package+xml"));
    xml.writeEndDocument();
    return out;
}

} // namespace

ReadAlongBook ReadAlongBook::fromDocument(const ExportDocument &document, const QString &language)
{
    ReadAlongBook book;
    // A made book always keeps its package at this fixed path, with pages under EPUB/text.
    book.m_packagePath = QStringLiteral("EPUB/content.opf");
    // With no title given, the title is taken from the text.
    book.m_title = document.title.isEmpty() ? ChapterSplitter::titleOf(document.text) : document.title;
    book.m_language = language;
    book.m_cover = document.cover;
    // The document's own chapters are used when it has any; otherwise its text is split at its
    // headings.
    const Chapters chapters = document.chapters.isEmpty() ? ChapterSplitter::split(document.text, document.headings)
                                                          : document.chapters;
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        const Chapter &chapter = chapters.at(i);
        // Zero-padded to two digits: index 0 gives "chapter-01", and index 99 gives "chapter-100".
        const QString id = QStringLiteral("chapter-%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        const QString spoken = document.text.mid(chapter.start, chapter.end - chapter.start);
        // appendAt treats these positions as counted from the chapter's start.
        SpeechMarkup speech = document.speech.within(chapter.start, chapter.end);
        // A pause where one chapter ends and the next begins is put in once: rendering
        // finds it at the edge of each, as it does for audio alone.
        if (i > 0 && chapters.at(i - 1).end == chapter.start)
            speech.pauses.removeIf([](const SpeechMarkup::Pause &pause) { return pause.position == 0; });
        // Must run before addPage: the text's size at this point is where this chapter begins in
        // the book's text.
        appendAt(book.m_speech, speech, int(book.m_text.size()));
        book.addPage(QStringLiteral("EPUB/text/%1.xhtml").arg(id), id, pageOf(chapter.title, spoken, language), chapter.title, spoken);
        // The made page's path is recorded so that write's unused() keeps the read-along folder's
        // name apart from it.
        book.m_names.insert(book.m_pages.last().path);
    }
    return book;
}

ReadAlongBook ReadAlongBook::fromEpub(const QString &fileName)
{
    const Fault fail{fileName};
    ReadAlongBook book;
    book.m_book = fileName;
    // Every entry name is kept so that write can pick new names and folders that none of them use.
    book.m_names = EpubZip::namesIn(fileName);
    const ZipArchive zip(fileName);
    QXmlStreamReader container(zip.read(QStringLiteral("META-INF/container.xml")));
    // The first rootfile whose full-path resolves ends the search; one that resolves to nothing is
    // passed over.
    while (!container.atEnd() && book.m_packagePath.isEmpty()) {
        if (container.readNext() == QXmlStreamReader::StartElement && container.name() == QLatin1String("rootfile"))
            book.m_packagePath = resolve(QString(), container.attributes().value(QLatin1String("full-path")).toString());
    }
    if (book.m_packagePath.isEmpty() || !zip.contains(book.m_packagePath))
        fail(QStringLiteral("its container names no package document inside it"));
    book.m_package = zip.read(book.m_packagePath);
    QHash<QString, Item> manifest;
    QList<QPair<QString, bool>> spine; // ids, and whether in the main flow
    QXmlStreamReader xml(book.m_package);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // Elements are matched by local name, so dc:title and dc:language count; only the first of
        // each is kept.
        if (xml.name() == QLatin1String("title") && book.m_title.isEmpty())
            book.m_title = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        else if (xml.name() == QLatin1String("language") && book.m_language.isEmpty())
            book.m_language = xml.readElementText().simplified();
        else if (xml.name() == QLatin1String("item"))
            manifest.insert(attributes.value(QLatin1String("id")).toString(),
                            {resolve(book.m_packagePath, attributes.value(QLatin1String("href")).toString()),
                             attributes.value(QLatin1String("media-type")).toString(),
                             attributes.value(QLatin1String("properties")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts)});
        else if (xml.name() == QLatin1String("itemref"))
            spine.append({attributes.value(QLatin1String("idref")).toString(), attributes.value(QLatin1String("linear")) != QLatin1String("no")});
    }
    if (xml.hasError())
        fail(QStringLiteral("its package document is not well-formed (line %1: %2)").arg(xml.lineNumber()).arg(xml.errorString()));
    // Files the book has of its own, and pages read already: each is written once.
    QSet<QString> read{QStringLiteral("mimetype"), QStringLiteral("META-INF/container.xml"), book.m_packagePath};
    // As the reader reads the book: the main flow, then what stands outside it.
    for (const bool linear : {true, false}) {
        for (const auto &[id, inMainFlow] : std::as_const(spine)) {
            // An idref missing from the manifest gives a default Item with no media type, which
            // the next test skips rather than failing on.
            const Item item = manifest.value(id);
            if (inMainFlow != linear || item.mediaType != XhtmlType || item.properties.contains(QLatin1String("nav")))
                continue;
            // An empty path means resolve refused the href.
            if (item.path.isEmpty())
                fail(QStringLiteral("its reading order names %1, which lies outside the book").arg(id));
            // A page named twice in the spine is read only once.
            if (read.contains(item.path))
                continue;
            read.insert(item.path);
            const QByteArray xhtml = zip.read(item.path);
            const QString body = HtmlMarkup::withoutPictures(HtmlMarkup::body(HtmlMarkup::decode(xhtml)));
            const QString spoken = DocumentText::spokenText(ImportedDocument::chapterHtml(0, body));
            // A page with nothing to speak gets no chapter, and so no audio or overlay.
            if (spoken.trimmed().isEmpty())
                continue;
            try {
                // Found out before any speech is rendered for it: a page must take a sentence.
                SentenceMarker(xhtml, spoken, {0}).marked(QString());
            } catch (const LecternError &error) {
                fail(QStringLiteral("%1: %2").arg(item.path, error.message()));
            }
            // The page's title is taken from its spoken text, not from the book's table of
            // contents.
            book.addPage(item.path, id, xhtml, ChapterSplitter::titleOf(spoken), spoken);
        }
    }
    if (book.m_pages.isEmpty())
        fail(QStringLiteral("it has no text to read"));
    // If any manifest item is a navigation document, write adds none of its own.
    for (const Item &item : std::as_const(manifest))
        book.m_hasNavigation = book.m_hasNavigation || item.properties.contains(QLatin1String("nav"));
    return book;
}

void ReadAlongBook::addPage(const QString &path, const QString &id, const QByteArray &xhtml, const QString &title, const QString &spoken)
{
    // The range is [start, end) in m_text: 100 characters of text so far plus 40 spoken gives 100
    // to 140.
    const int start = int(m_text.size());
    m_text += spoken;
    m_pages.append({path, id, xhtml, {title, start, int(m_text.size())}});
}

// One chapter per page, in page order, so chapter i is the one whose audio write finds at
// audio[i].
Chapters ReadAlongBook::chapters() const
{
    Chapters chapters;
    for (const Page &page : m_pages)
        chapters.append(page.chapter);
    return chapters;
}

QString ReadAlongBook::unused(const QString &wanted, const QSet<QString> &taken)
{
    QString name = wanted;
    // Tries suffixes from 2 up until one is free: with "readalong" taken, the result is
    // "readalong-2", or "readalong-3" if that is taken too.
    for (int n = 2; taken.contains(name); ++n)
        name = wanted + QLatin1Char('-') + QString::number(n);
    return name;
}

void ReadAlongBook::write(const StagedFile &file, const QList<ChapterAudio> &audio) const
{
    // Every folder of the book's files, so that a new file takes a name of its own.
    QSet<QString> taken = m_names;
    // Each name's parent folders are added to the set, so the new folder never shares a name with
    // a folder that already holds files.
    for (const QString &name : m_names) {
        for (QString folder = folderOf(name); !folder.isEmpty(); folder = folderOf(folder))
            taken.insert(folder);
    }
    // An existing package's ids are avoided, so new manifest ids never clash with them.
    const QSet<QString> ids = m_package.isEmpty() ? QSet<QString>() : PackageDocument::idsOf(m_package);
    const QString packageFolder = folderOf(m_packagePath);
    const QString folder = unused(joined(packageFolder, QStringLiteral("readalong")), taken);
    const QString styleSheet = joined(folder, QStringLiteral("readalong.css"));
    const auto newId = [&ids](const QString &wanted) { return unused(wanted, ids); };
    QList<PackageDocument::Item> items{{newId(QStringLiteral("readalong-css")), href(m_packagePath, styleSheet), QStringLiteral("text/css")}};
    QHash<QString, QString> overlays;
    QList<QPair<QString, QByteArray>> files{{styleSheet, StyleSheet}};
    QList<QPair<QString, QString>> audioFiles;
    QList<QPair<QString, QString>> contents; // each page's path and title, for a navigation document
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        const Page &page = m_pages.at(i);
        const ChapterAudio &chapter = audio.at(i);
        contents.append({page.path, page.chapter.title});
        // Pages of an existing book are already in its manifest; only a made book's pages are
        // listed here.
        if (m_package.isEmpty())
            items.append({page.id, href(m_packagePath, page.path), XhtmlType});
        // A page with no cues gets no overlay: an existing book's page is copied unchanged by
        // copyEntries, and a made book's page is written as made.
        if (chapter.cues.isEmpty()) {
            if (m_package.isEmpty())
                files.append({page.path, page.xhtml});
            continue;
        }
        // Numbers follow the page index, so a page without cues leaves a gap in the numbering.
        const QString number = QString::number(i + 1).rightJustified(2, QLatin1Char('0'));
        const QString smilPath = joined(folder, QStringLiteral("chapter-%1.smil").arg(number));
        const QString audioPath = joined(folder, QStringLiteral("chapter-%1.mp3").arg(number));
        QList<int> starts;
        // Cue positions count across the whole book's text; here they are moved to count from the
        // page's start.
        for (const SentenceCue &cue : chapter.cues)
            starts.append(cue.from - page.chapter.start);
        const SentenceMarker marker(page.xhtml, m_text.mid(page.chapter.start, page.chapter.end - page.chapter.start), starts);
        QByteArray marked;
        try {
            marked = marker.marked(href(page.path, styleSheet));
        } catch (const LecternError &error) {
            // A made book has no file name, so its title names it in the message.
            Fault{m_book.isEmpty() ? m_title : m_book}(QStringLiteral("%1: %2").arg(page.path, error.message()));
        }
        const MediaOverlay overlay(chapter.cues, chapter.durationMs);
        const QString overlayId = newId(QStringLiteral("overlay-") + number);
        items.append({overlayId, href(m_packagePath, smilPath), QStringLiteral("application/smil+xml"), {}, {}, overlay.durationMs()});
        items.append({newId(QStringLiteral("audio-") + number), href(m_packagePath, audioPath), QStringLiteral("audio/mpeg")});
        // In a made book, the page's item was appended in this pass, three items back: behind it
        // are only the overlay and audio items just added.
        if (m_package.isEmpty())
            items[items.size() - 3].mediaOverlay = overlayId;
        // For an existing book, this map is what links the page's own manifest item to its
        // overlay.
        overlays.insert(page.id, overlayId);
        files.append({page.path, marked});
        // The overlay points to the page, to the audio and to the marker's span ids by hrefs
        // relative to the SMIL file.
        files.append({smilPath, overlay.smil(href(smilPath, page.path), href(smilPath, audioPath), marker.ids())});
        audioFiles.append({audioPath, chapter.file});
    }
    if (!m_hasNavigation) {
        // A made book's navigation document sits beside its package; an existing book's goes in
        // the read-along folder.
        const QString navigation = m_package.isEmpty() ? joined(packageFolder, QStringLiteral("nav.xhtml"))
                                                       : joined(folder, QStringLiteral("nav.xhtml"));
        items.append({newId(QStringLiteral("nav")), href(m_packagePath, navigation), XhtmlType, QStringLiteral("nav")});
        files.append({navigation, navigationOf(navigation, contents, m_title, m_language)});
    }
    // Only a made book gets the document's cover; an existing book keeps its own.
    if (const CoverPicture cover = CoverPicture::of(m_cover); m_package.isEmpty() && !cover.isNull()) {
        const QString name = joined(folder, cover.format() == CoverPicture::Png ? QStringLiteral("cover.png") : QStringLiteral("cover.jpg"));
        items.append({newId(QStringLiteral("cover")), href(m_packagePath, name), cover.mimeType(), QStringLiteral("cover-image")});
        files.append({name, cover.data()});
    }
    const PackageDocument package(items, overlays, ActiveClass);
    EpubZip zip(file);
    if (m_package.isEmpty()) {
        QStringList spine;
        for (const Page &page : m_pages)
            spine.append(page.id);
        zip.add(QStringLiteral("META-INF/container.xml"), containerFor(m_packagePath));
        // Each made book gets a fresh urn:uuid identifier, and its spine follows page order.
        zip.add(m_packagePath, package.made({QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces), m_title, m_language}, spine));
    } else {
        // Every entry about to be written is left out of the copy, so each name appears only once
        // in the zip.
        QSet<QString> replaced{m_packagePath};
        for (const auto &[name, bytes] : std::as_const(files))
            replaced.insert(name);
        zip.copyEntries(m_book, replaced);
        try {
            zip.add(m_packagePath, package.rewritten(m_package));
        } catch (const LecternError &error) {
            Fault{m_book}(error.message());
        }
    }
    for (const auto &[name, bytes] : std::as_const(files))
        zip.add(name, bytes);
    // Audio is added from its file on disk under its name in the read-along folder.
    for (const auto &[name, path] : std::as_const(audioFiles))
        zip.addStored(name, path);
    zip.close();
}
