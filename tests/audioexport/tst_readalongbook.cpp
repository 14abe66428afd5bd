/*
 * Checks the export of read-along EPUB books, whose media overlays tie each sentence of a page to
 * a clip of chapter audio. Each test writes an input (EPUB, Markdown, Word, SSML or plain text)
 * into a temporary folder and runs AudioExporter with the one AudioRenderer made in initTestCase.
 * It then reads the result back: overlaysOf walks the container, package and SMIL entries to
 * recover pages, sentence ids and clips, and idsOf, sentenceTexts, audioSeconds and cueCounts
 * check those against the XHTML, ffprobe's duration and SRT subtitles. Other tests feed damaged
 * books, a full disk and a cancel, and check the error text and what is left on disk.
 */
#include "audioexporter.h"
#include "audiorenderer.h"
#include "documentfixtures.h"
#include "documenttext.h"
#include "epubcheck.h"
#include "epubzip.h"
#include "errorof.h"
#include "ffprobe.h"
#include "smallfilesystem.h"
#include "stagedfile.h"
#include "testenvironment.h"
#include "testfiles.h"
#include "ziparchive.h"

#include <QDir>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <functional>

namespace {

// A book as pandoc makes one, with what an export must take care of: ids of the book's
// own that look like ours, a sentence that runs into and out of emphasis, a link, a list
// and a table, whose items and cells end sentences.
DocumentFixtures::Entries harbourBook()
{
    return DocumentFixtures::pandocStyleEpub(
        QStringLiteral("Harbour Book"),
        {{QStringLiteral("Morning"), QStringLiteral("<p id=\"s1\">The boats went out <em>before the light</em> came up. "
                                                    "Gulls <a href=\"#s2\">followed</a> them.</p><p id=\"s2\">Nobody spoke.</p>")},
         {QStringLiteral("Evening"), QStringLiteral("<ul><li>Nets</li><li>Ropes &amp; floats</li></ul>"
                                                    "<table><tr><td>Cod</td><td>Herring</td></tr></table>"
                                                    "<p>They came home late. The harbour was quiet.</p>")}});
}

// Writes the harbour book into `file`, with `change` made to its entry whose name ends in `entry`.
bool writeHarbourBook(const QString &file, const QString &entry, const std::function<void(QByteArray &)> &change)
{
    DocumentFixtures::Entries entries = harbourBook();
    // The match is on the name's ending, so callers can write "content.opf" or "ch001.xhtml"
    // without the book's folder; every entry with that ending is changed, and none is when nothing
    // matches.
    for (auto &[name, content] : entries) {
        if (name.endsWith(entry))
            change(content);
    }
    return DocumentFixtures::writeZip(file, entries);
}

QString readEntry(const QString &zipFile, const QString &name)
{
    // The entry's bytes are decoded as UTF-8; the tests read XML and XHTML entries this way.
    return QString::fromUtf8(ZipArchive(zipFile).read(name));
}

// A name inside the zip for `href` written in the entry `base`.
QString resolved(const QString &base, const QString &href)
{
    // The folder is everything before the last slash: for base "EPUB/content.opf" and href
    // "text/ch001.xhtml" the result is "EPUB/text/ch001.xhtml", and for base "EPUB/smil/a.smil"
    // with href "../audio/a.mp3", cleanPath gives "EPUB/audio/a.mp3".
    const QString folder = base.section(QLatin1Char('/'), 0, -2);
    // Percent escapes in the href are decoded first, so "a%20b.xhtml" names the entry "a b.xhtml".
    return QDir::cleanPath(folder + QLatin1Char('/') + QUrl::fromPercentEncoding(href.toUtf8()));
}

double clockSeconds(const QString &clock)
{
    // Expects three colon-separated fields, hours, minutes and seconds: "0:01:02.5" gives 0 * 3600
    // + 1 * 60 + 2.5 = 62.5.
    const QStringList parts = clock.split(QLatin1Char(':'));
    return parts.at(0).toInt() * 3600 + parts.at(1).toInt() * 60 + parts.at(2).toDouble();
}

// One media overlay of a book: the content document it reads, the ids its sentences have
// there, and its clips of its audio.
struct Overlay
{
    // Zip name of the content document the overlay's text elements point at.
    QString page;
    // Zip name of the audio file, as named by the last audio element read.
    QString audio;
    // Fragment ids of the text elements, in document order.
    QStringList ids;
    // Begin and end of each audio element, in seconds, in document order.
    QList<QPair<double, double>> clips;
};

// The book's overlays in reading order, from its package.
QList<Overlay> overlaysOf(const QString &book)
{
    const QString container = readEntry(book, QStringLiteral("META-INF/container.xml"));
    // The container's first full-path attribute names the package document; its folder is the base
    // for every manifest href.
    const QString package = QRegularExpression(QStringLiteral("full-path=\"([^\"]+)\"")).match(container).captured(1);
    QXmlStreamReader opf(readEntry(book, package));
    // Zip names of manifest items, by manifest id.
    QHash<QString, QString> paths;
    QHash<QString, QString> overlayOf; // by the page's manifest id
    // Manifest ids in the order the spine's itemrefs give them.
    QStringList spine;
    while (!opf.atEnd()) {
        if (opf.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = opf.attributes();
        const QString id = attributes.value(QLatin1String("id")).toString();
        if (opf.name() == QLatin1String("item")) {
            // Every manifest item is recorded, so media-overlay ids can be looked up as paths
            // below.
            paths.insert(id, resolved(package, attributes.value(QLatin1String("href")).toString()));
            if (attributes.hasAttribute(QLatin1String("media-overlay")))
                overlayOf.insert(id, attributes.value(QLatin1String("media-overlay")).toString());
        } else if (opf.name() == QLatin1String("itemref")) {
            spine.append(attributes.value(QLatin1String("idref")).toString());
        }
    }
    QList<Overlay> overlays;
    // Walking the spine rather than the manifest yields overlays in reading order; spine items
    // with no media-overlay attribute are skipped.
    for (const QString &id : std::as_const(spine)) {
        if (!overlayOf.contains(id))
            continue;
        // The overlay attribute holds a manifest id, which is turned into the SMIL's zip name
        // here.
        const QString smil = paths.value(overlayOf.value(id));
        Overlay overlay{paths.value(id), {}, {}, {}};
        QXmlStreamReader xml(readEntry(book, smil));
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes attributes = xml.attributes();
            const QString src = attributes.value(QLatin1String("src")).toString();
            if (xml.name() == QLatin1String("text")) {
                // A text src is resolved against the SMIL's own folder; one that points at another
                // page only warns, and its id is still kept.
                if (resolved(smil, src.section(QLatin1Char('#'), 0, 0)) != overlay.page)
                    qWarning("%s reads %s, not its page", qPrintable(smil), qPrintable(src));
                // The fragment after '#' is the sentence's id on the page.
                overlay.ids.append(src.section(QLatin1Char('#'), 1));
            } else if (xml.name() == QLatin1String("audio")) {
                // Each audio element replaces the path, so the overlay keeps the last file named,
                // while clips are kept from every one.
                overlay.audio = resolved(smil, src);
                overlay.clips.append({clockSeconds(attributes.value(QLatin1String("clipBegin")).toString()),
                                      clockSeconds(attributes.value(QLatin1String("clipEnd")).toString())});
            }
        }
        overlays.append(overlay);
    }
    return overlays;
}

// The ids of the XHTML document; fails the test's check when it is not well-formed.
QSet<QString> idsOf(const QString &xhtml, QString *error)
{
    // The ids of all elements are collected, at any depth.
    QSet<QString> ids;
    QXmlStreamReader xml(xhtml);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.attributes().hasAttribute(QLatin1String("id")))
            ids.insert(xml.attributes().value(QLatin1String("id")).toString());
    }
    // On success *error is left untouched, so the caller must start it empty.
    if (xml.hasError())
        *error = xml.errorString();
    return ids;
}

// The seconds the audio `entry` of `book` lasts, as ffprobe reads it.
double audioSeconds(const QString &book, const QString &entry, const QString &folder)
{
    // Every call writes to the same probe.mp3 in `folder`, replacing the last one probed.
    const QString file = QDir(folder).filePath(QStringLiteral("probe.mp3"));
    if (!writeFile(file, ZipArchive(book).read(entry)))
        return -1;
    // ffprobe's JSON gives the format's duration as a string; if it is missing, the conversion
    // yields 0.
    return ffprobe(file).value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
}

// The text of each of `ids`' spans in the paragraphs of `xhtml`, each text in the innermost
// such span around it, simplified; "" first for the text in none.
QStringList sentenceTexts(const QString &xhtml, const QStringList &ids)
{
    // Slot 0 collects text in no listed span, and slot i + 1 the text of ids[i]: with ids {"a",
    // "b"}, "<p>X <span id=\"a\">One.</span><span id=\"b\">Two.</span></p>" gives {"X", "One.",
    // "Two."}.
    QStringList texts(ids.size() + 1);
    QStringList open; // the ids of the elements around the text at hand, innermost last
    bool inParagraph = false;
    QXmlStreamReader xml(xhtml);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Every start element is pushed, with "" when it has no id, so the end element's
            // removeLast always pops the one it closes.
            open.append(xml.attributes().value(QLatin1String("id")).toString());
            // Only text inside a p is counted; headings, list items and table cells are ignored.
            inParagraph = inParagraph || xml.name() == QLatin1String("p");
        } else if (token == QXmlStreamReader::EndElement) {
            open.removeLast();
            // The flag clears at the first closing p, so text after a p nested in another is not
            // counted.
            inParagraph = inParagraph && xml.name() != QLatin1String("p");
        } else if (token == QXmlStreamReader::Characters && inParagraph) {
            // Searching from the innermost end means text inside a nested sentence span counts for
            // that span and not for any span around it.
            const auto span = std::find_if(open.crbegin(), open.crend(), [&](const QString &id) { return ids.contains(id); });
            texts[span == open.crend() ? 0 : ids.indexOf(*span) + 1] += xml.text();
        }
    }
    for (QString &text : texts)
        text = text.simplified();
    // Empty slots are dropped, slot 0 among them when all text lies in spans, so the list holds
    // only texts that were found, in id order.
    texts.removeAll(QString());
    return texts;
}

QList<int> cueCounts(const QStringList &srtFiles)
{
    QList<int> counts;
    for (const QString &file : srtFiles) {
        QFile srt(file);
        if (srt.open(QIODevice::ReadOnly))
            counts.append(int(srt.readAll().count("-->")));
    }
    return counts;
}

} // namespace

// QtTest runs the private slots in declaration order, feeding each test its _data rows.
class TestReadAlongBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void books_data();
    void books();
    void bookFromOutsideStaysInside();
    void pagesWithoutPlaceForSpansAreRefused_data();
    void pagesWithoutPlaceForSpansAreRefused();
    void pageNamedTwiceIsReadOnce_data();
    void pageNamedTwiceIsReadOnce();
    void entryAddedTwiceIsNamed();
    void speechDocumentKeepsItsMarkup();
    void sentenceSpansHoldTheirOwnText_data();
    void sentenceSpansHoldTheirOwnText();
    void fullDiskKeepsTheOldBook();
    void cancelLeavesNothing();

private:
    // Builds the export input for `input`; `book` asks that an EPUB be read as a book and not only
    // as text.
    ExportDocument exported(const QString &input, bool book) const;

    // One renderer for all tests, passed by reference into each AudioExporter.
    std::unique_ptr<AudioRenderer> m_renderer;
};

void TestReadAlongBook::initTestCase()
{
    // Made once, since each test only builds exporters around it; it lives as long as the test
    // object.
    m_renderer = std::make_unique<AudioRenderer>(AudioRenderer::findVoice(QString()), 0, 100);
}

ExportDocument TestReadAlongBook::exported(const QString &input, bool book) const
{
    ExportDocument document = DocumentText::load(input);
    // Only an .epub input with `book` set is attached as the source book; other inputs, and an
    // EPUB with `book` false, go to the exporter as loaded text alone.
    if (book && input.endsWith(QLatin1String(".epub")))
        document.book = input;
    return document;
}

void TestReadAlongBook::books_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<DocumentFixtures::Entries>("zip");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("chapters");
    // Three overlays: the title page and the two chapters.
    QTest::newRow("epub") << "harbour.epub" << harbourBook() << QByteArray() << 3;
    // Two headings give two chapters; the list items are not sentences of a paragraph.
    QTest::newRow("markdown") << "notes.md" << DocumentFixtures::Entries()
                              << QByteArray("# Tides\n\nThe sea went out. Birds came down to feed.\n\n"
                                            "# Sand\n\nThe sand lay *bare and wet*. Children ran on it.\n\n- one\n- two\n")
                              << 2;
    // The two Heading1 paragraphs give two chapters; the style entry marks Heading1 as a heading.
    QTest::newRow("docx") << "report.docx"
                          << DocumentFixtures::docxEntries(QStringLiteral(
                                 "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>First</w:t></w:r></w:p>"
                                 "<w:p><w:r><w:t>It rained all day. The river rose.</w:t></w:r></w:p>"
                                 "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>Second</w:t></w:r></w:p>"
                                 "<w:p><w:r><w:t>Then the sun came out &lt;at last&gt;.</w:t></w:r></w:p>"),
                             QStringLiteral("<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/></w:style>"))
                          << QByteArray() << 2;
}

// The book passes EPUBCheck; each chapter's clips run end to end over its whole audio; each
// clip reads a sentence that its page has; and the sentences are the subtitles' cues.
void TestReadAlongBook::books()
{
    QFETCH(QString, name);
    QFETCH(DocumentFixtures::Entries, zip);
    QFETCH(QByteArray, text);
    QFETCH(int, chapters);
    QTemporaryDir dir;
    const QString input = dir.filePath(name);
    // An empty text column means the input is a zip built from the entries; otherwise the text is
    // the whole file.
    QVERIFY(text.isEmpty() ? DocumentFixtures::writeZip(input, zip) : writeFile(input, text));

    ExportOptions options;
    options.format = ExportFormat::Epub;
    AudioExporter exporter(*m_renderer, options);
    const QString book = dir.filePath(QStringLiteral("book.epub"));
    // An EPUB export writes exactly one file, the book.
    QCOMPARE(exporter.exportDocument(exported(input, true), book), QStringList{book});
    QCOMPARE(epubcheckErrors(book), QStringList());

    const QList<Overlay> overlays = overlaysOf(book);
    // One overlay per chapter, counted in reading order.
    QCOMPARE(overlays.size(), chapters);
    QList<int> sentences;
    for (const Overlay &overlay : overlays) {
        QString error;
        const QString page = readEntry(book, overlay.page);
        // In XHTML's own namespace, unprefixed, as readers look for it.
        QVERIFY2(page.contains(QLatin1String("<html xmlns=\"http://www.w3.org/1999/xhtml\"")), qPrintable(page.left(200)));
        const QSet<QString> ids = idsOf(page, &error);
        // A page that is not well-formed could not be read by the ids check that follows.
        QVERIFY2(error.isEmpty(), qPrintable(overlay.page + QStringLiteral(": ") + error));
        for (const QString &id : overlay.ids)
            QVERIFY2(ids.contains(id), qPrintable(overlay.page + QStringLiteral(" has no id ") + id));
        // No sentence id is used twice within one overlay.
        QCOMPARE(QSet<QString>(overlay.ids.cbegin(), overlay.ids.cend()).size(), overlay.ids.size());
        // The clips tile the audio: the first starts at zero and each starts where the one before
        // ended, with no gap or overlap.
        QCOMPARE(overlay.clips.first().first, 0.0);
        for (qsizetype i = 1; i < overlay.clips.size(); ++i)
            QCOMPARE(overlay.clips.at(i).first, overlay.clips.at(i - 1).second);
        for (const auto &[begin, end] : overlay.clips)
            QVERIFY(end >= begin);
        const double seconds = audioSeconds(book, overlay.audio, dir.path());
        // MP3 comes in frames of some 50 ms.
        QVERIFY2(std::abs(overlay.clips.last().second - seconds) < 0.1,
                 qPrintable(QStringLiteral("clips end at %1 s, the audio at %2 s").arg(overlay.clips.last().second).arg(seconds)));
        // One sentence per clip, kept per chapter for the subtitle comparison below.
        sentences.append(int(overlay.ids.size()));
    }
    // The EPUB's own ids stay, and ours take others.
    if (name.endsWith(QLatin1String(".epub"))) {
        const QString morning = readEntry(book, QStringLiteral("EPUB/text/ch001.xhtml"));
        QVERIFY(morning.contains(QLatin1String("<p id=\"s1\">")));
        QVERIFY(morning.contains(QLatin1String("<p id=\"s2\">")));
    }

    // The same input, now exported as split MP3 chapters with SRT subtitles, should give one cue
    // per sentence the book spoke.
    options.format = ExportFormat::Mp3;
    options.splitChapters = true;
    options.subtitles = SubtitleFormat::Srt;
    AudioExporter subtitled(*m_renderer, options);
    // Read as text even for the EPUB, so the count does not rest on the book's own pages.
    QStringList srt = subtitled.exportDocument(exported(input, false), dir.filePath(QStringLiteral("split")))
                          .filter(QRegularExpression(QStringLiteral("\\.srt$")));
    // Sorted by file name, so each file's count lines up with its chapter in `sentences`.
    srt.sort();
    QCOMPARE(sentences, cueCounts(srt));
}

// A book's paths are names inside it: one that leads out of it is refused, and no entry of
// it that would unpack outside the book goes into ours; its pages must be well-formed.
void TestReadAlongBook::bookFromOutsideStaysInside()
{
    QTemporaryDir dir;
    ExportOptions options;
    options.format = ExportFormat::Epub;
    AudioExporter exporter(*m_renderer, options);
    const QString output = dir.filePath(QStringLiteral("out.epub"));

    DocumentFixtures::Entries entries = harbourBook();
    // An entry whose name climbs out of the zip's root.
    entries.append({QStringLiteral("../escaped.txt"), QByteArray("outside")});
    const QString stray = dir.filePath(QStringLiteral("stray.epub"));
    QVERIFY(DocumentFixtures::writeZip(stray, entries));
    // Only the output is checked: the book is still exported, without the stray entry.
    exporter.exportDocument(exported(stray, true), output);
    QCOMPARE(epubcheckErrors(output), QStringList());
    QVERIFY(!ZipArchive(output).contains(QStringLiteral("../escaped.txt")));
    // Nothing was unpacked into the folder above the temporary one.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("../escaped.txt"))));

    entries = harbourBook();
    for (auto &[name, content] : entries) {
        if (name.endsWith(QLatin1String("content.opf")))
            content.replace("href=\"text/ch001.xhtml\"", "href=\"../../ch001.xhtml\"");
    }
    // With a ch001.xhtml at the root, the refusal cannot come from a missing entry; it must come
    // from the path leading out.
    entries.append({QStringLiteral("ch001.xhtml"), QByteArray("<html/>")});
    const QString leading = dir.filePath(QStringLiteral("leading.epub"));
    QVERIFY(DocumentFixtures::writeZip(leading, entries));
    ExportDocument document = exported(stray, true);
    // The text stays that of the first book; only the source book is swapped.
    document.book = leading;
    QCOMPARE(errorOf([&] { exporter.exportDocument(document, output); }),
             QStringLiteral("Cannot make a read-along book of %1: its reading order names ch001, which lies outside the book").arg(leading));

    entries = harbourBook();
    for (auto &[name, content] : entries) {
        if (name.endsWith(QLatin1String("ch002.xhtml")))
            content.replace("</ul>", "</ol>");
    }
    const QString broken = dir.filePath(QStringLiteral("broken.epub"));
    QVERIFY(DocumentFixtures::writeZip(broken, entries));
    document.book = broken;
    const QString error = errorOf([&] { exporter.exportDocument(document, output); });
    // Only the start is compared, since the reader's line and column follow it.
    QVERIFY2(error.startsWith(QStringLiteral("Cannot make a read-along book of %1: EPUB/text/ch002.xhtml: it is not well-formed XHTML (line ")
                                  .arg(broken)),
             qPrintable(error));
    // Two refused exports left the book written by the first export as it was.
    QCOMPARE(epubcheckErrors(output), QStringList());
}

void TestReadAlongBook::pagesWithoutPlaceForSpansAreRefused_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("cause");
    QTest::newRow("no namespace") << QByteArray("<html><body><p>First sentence here. Second one follows.</p></body></html>")
                                  << "it is not XHTML: its html element has no XHTML namespace";
    QTest::newRow("no body") << QByteArray("<html xmlns=\"http://www.w3.org/1999/xhtml\"><p>First sentence here. Second one follows.</p></html>")
                             << "it has no XHTML body element to hold its sentences";
}

// A page whose sentences could have no spans is refused, naming it and why, before any
// speech is rendered; no book is written whose overlays point at nothing.
void TestReadAlongBook::pagesWithoutPlaceForSpansAreRefused()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("plain.epub"));
    // The whole first chapter is replaced by the row's page.
    QVERIFY(writeHarbourBook(input, QStringLiteral("ch001.xhtml"), [&](QByteArray &content) { content = page; }));
    ExportOptions options;
    options.format = ExportFormat::Epub;
    AudioExporter exporter(*m_renderer, options);
    int progress = -1;
    // The handler stores each progress report; if it is never called, `progress` stays -1.
    exporter.setProgressHandler([&](int percent) { progress = percent; });
    const QString output = dir.filePath(QStringLiteral("out.epub"));
    QCOMPARE(errorOf([&] { exporter.exportDocument(exported(input, true), output); }),
             QStringLiteral("Cannot make a read-along book of %1: EPUB/text/ch001.xhtml: %2").arg(input, cause));
    // Still -1: the page was refused before any progress was reported.
    QCOMPARE(progress, -1);
    QVERIFY(!QFile::exists(output));
}

void TestReadAlongBook::pageNamedTwiceIsReadOnce_data()
{
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QByteArray>("spine");
    // The same itemref twice in the spine.
    QTest::newRow("repeated itemref") << QByteArray() << QByteArray("<itemref idref=\"ch001\" />");
    // A second manifest item for the same file, under another id.
    QTest::newRow("another id") << QByteArray("<item id=\"again\" href=\"text/ch001.xhtml\" media-type=\"application/xhtml+xml\" />")
                                << QByteArray("<itemref idref=\"again\" />");
    // The package document itself listed as an XHTML item and put in the spine.
    QTest::newRow("package document") << QByteArray("<item id=\"opf\" href=\"content.opf\" media-type=\"application/xhtml+xml\" />")
                                      << QByteArray("<itemref idref=\"opf\" />");
}

// A page the reading order names twice is read once, and the book's package document is
// never taken for a page.
void TestReadAlongBook::pageNamedTwiceIsReadOnce()
{
    QFETCH(QByteArray, manifest);
    QFETCH(QByteArray, spine);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("twice.epub"));
    QVERIFY(writeHarbourBook(input, QStringLiteral("content.opf"), [&](QByteArray &content) {
        // The row's extra manifest item and itemref are added just before the closing tags.
        content.replace("</manifest>", manifest + "</manifest>").replace("</spine>", spine + "</spine>");
    }));
    ExportOptions options;
    options.format = ExportFormat::Epub;
    AudioExporter exporter(*m_renderer, options);
    const QString output = dir.filePath(QStringLiteral("out.epub"));
    QCOMPARE(errorOf([&] { exporter.exportDocument(exported(input, true), output); }), QString());
    QSet<QString> pages;
    // As a set, the pages show which documents got overlays; the package document must not be one
    // of them.
    for (const Overlay &overlay : overlaysOf(output))
        pages.insert(overlay.page);
    QCOMPARE(pages, (QSet<QString>{QStringLiteral("EPUB/text/title_page.xhtml"), QStringLiteral("EPUB/text/ch001.xhtml"),
                                   QStringLiteral("EPUB/text/ch002.xhtml")}));
    // The package document keeps its place: the container is copied unchanged.
    QCOMPARE(readEntry(output, QStringLiteral("META-INF/container.xml")), readEntry(input, QStringLiteral("META-INF/container.xml")));
}

// Should two entries of one name ever be added, the error names the entry.
void TestReadAlongBook::entryAddedTwiceIsNamed()
{
    QTemporaryDir dir;
    // Written directly through EpubZip, without an exporter, so the duplicate can be forced.
    const StagedFile file(dir.filePath(QStringLiteral("out.epub")));
    EpubZip zip(file);
    zip.add(QStringLiteral("EPUB/a.xhtml"), "one");
    QCOMPARE(errorOf([&] { zip.add(QStringLiteral("EPUB/a.xhtml"), "two"); }),
             QStringLiteral("Cannot write %1: the book has the entry EPUB/a.xhtml twice").arg(dir.filePath(QStringLiteral("out.epub"))));
}

// A speech document's book is read as its audio alone is: its pause and the alias said in
// place of what is written make the audio as long.
void TestReadAlongBook::speechDocumentKeepsItsMarkup()
{
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("speech.ssml"));
    // A pause of 20 seconds and an alias spoken in place of "WWW".
    QVERIFY(writeFile(input, "<speak>Hello <break time=\"20s\"/> world. <sub alias=\"World Wide Web\">WWW</sub> here.</speak>"));
    ExportOptions options;
    options.format = ExportFormat::Wav;
    const QString wav = dir.filePath(QStringLiteral("speech.wav"));
    // The WAV export is the measure the book's audio is held to.
    AudioExporter(*m_renderer, options).exportDocument(exported(input, true), wav);
    const double expected = ffprobe(wav).value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
    // More than 20 s shows the pause was rendered.
    QVERIFY2(expected > 20, qPrintable(QString::number(expected)));

    options.format = ExportFormat::Epub;
    const QString book = dir.filePath(QStringLiteral("speech.epub"));
    AudioExporter(*m_renderer, options).exportDocument(exported(input, true), book);
    QCOMPARE(epubcheckErrors(book), QStringList());
    double seconds = 0;
    // The book's audio is split across its overlays, so their durations are summed.
    for (const Overlay &overlay : overlaysOf(book))
        seconds += audioSeconds(book, overlay.audio, dir.path());
    // Within a second of the WAV: the book kept the pause and spoke the alias, not the written
    // text.
    QVERIFY2(std::abs(seconds - expected) < 1, qPrintable(QStringLiteral("the book's audio lasts %1 s, the WAV's %2 s").arg(seconds).arg(expected)));
}

void TestReadAlongBook::sentenceSpansHoldTheirOwnText_data()
{
    QTest::addColumn<QString>("paragraph");
    QTest::addColumn<QStringList>("sentences");
    // The second sentence begins inside emphasis and runs out of it.
    QTest::newRow("starts in emphasis") << "<p>One. <em>Two</em> three four.</p>" << QStringList{"One.", "Two three four."};
    // One emphasis holds the end of the first sentence and the start of the second.
    QTest::newRow("ends and starts in emphasis") << "<p>Start <em>here. Next</em> goes on.</p>"
                                                 << QStringList{"Start here.", "Next goes on."};
    // The link carries its own id, which must stay while sentences cross the link, the emphasis
    // and the bold.
    QTest::newRow("in a link in emphasis") << "<p>Go. <em><a id=\"to\" href=\"#to\">Come <b>back</b></a> soon.</em> Stay.</p>"
                                           << QStringList{"Go.", "Come back soon.", "Stay."};
}

// Each sentence's text is in its own span, however the sentences and the elements of the
// text cross: none lights with another's.
void TestReadAlongBook::sentenceSpansHoldTheirOwnText()
{
    QFETCH(QString, paragraph);
    QFETCH(QStringList, sentences);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("emphasis.epub"));
    // A one-chapter book whose chapter is only the row's paragraph.
    QVERIFY(DocumentFixtures::writeZip(input, DocumentFixtures::pandocStyleEpub(QStringLiteral("Emphasis"), {{QStringLiteral("Morning"), paragraph}})));
    ExportOptions options;
    options.format = ExportFormat::Epub;
    AudioExporter exporter(*m_renderer, options);
    const QString book = dir.filePath(QStringLiteral("book.epub"));
    exporter.exportDocument(exported(input, true), book);
    QCOMPARE(epubcheckErrors(book), QStringList());
    const QList<Overlay> overlays = overlaysOf(book);
    // The first chapter is picked out by name; the title page has an overlay of its own.
    const auto chapter = std::find_if(overlays.cbegin(), overlays.cend(),
                                      [](const Overlay &overlay) { return overlay.page == QLatin1String("EPUB/text/ch001.xhtml"); });
    QVERIFY(chapter != overlays.cend());
    // Each sentence's text must be exactly what its span holds, in order, with no text left
    // outside every span.
    QCOMPARE(sentenceTexts(readEntry(book, chapter->page), chapter->ids), sentences);
}

// A disk too full for the book says so, and the book it would replace stays as it was.
void TestReadAlongBook::fullDiskKeepsTheOldBook()
{
    // A 48 KiB file system, too small for the book's audio.
    SmallFileSystem disk("size=48k");
    if (!disk.isMounted())
        QSKIP("Mounting a small file system needs root");
    const QString book = disk.filePath(QStringLiteral("tides.epub"));
    QVERIFY(writeFile(book, "the old book"));
    ExportOptions options;
    options.format = ExportFormat::Epub;
    AudioExporter exporter(*m_renderer, options);
    // Six copies of two sentences, enough to run past the space left.
    const QString text = QStringLiteral("The sea went out over the flats. Birds came down to feed.\n\n").repeated(6);
    QCOMPARE(errorOf([&] { exporter.exportDocument({text, {}, {}}, book); }),
             QStringLiteral("Cannot write %1: No space left on device").arg(book));
    QFile old(book);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the old book"));
    // Only the old book is in the folder: no partial or staged file stays behind.
    QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("tides.epub")});
}

void TestReadAlongBook::cancelLeavesNothing()
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("tides.epub"));
    ExportOptions options;
    options.format = ExportFormat::Epub;
    AudioExporter exporter(*m_renderer, options);
    // Cancels from inside the first report above 0 percent, so the export stops after it has
    // begun.
    exporter.setProgressHandler([&](int percent) {
        if (percent > 0)
            exporter.cancel();
    });
    const QString text = QStringLiteral("# One\n\nThe sea went out. Birds came down.\n\n# Two\n\nThe sand lay bare.\n\n");
    // Four copies of two headed sections give eight chapters, so work remains when the cancel
    // comes.
    QCOMPARE(errorOf([&] { exporter.exportDocument({text.repeated(4), {}, {QStringLiteral("One"), QStringLiteral("Two")}}, book); }),
             QStringLiteral("The export was cancelled"));
    // The folder is empty: no book and no partial file was left.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

LECTERN_TEST_MAIN(TestReadAlongBook, NeedsNothing)

#include "tst_readalongbook.moc"
