/*
 * Builds test documents in memory and on disk. The Entries builders return the named members of
 * EPUB, ODT and DOCX packages, and writeZip stores them as an archive. The PDF writers paint
 * through QPainter onto a 72 dpi QPdfWriter, so one unit is one point. typesetBook lays out a
 * small book as positioned HTML blocks, typesetBookText gives the paragraphs a reader should
 * extract from it, and wordErrorRate measures how far an extracted text is from them; scannedPage
 * renders a laid-out page to an image so writeLaidOutPdf can mix image-only pages with text pages.
 */
#include "documentfixtures.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <algorithm>
#include <numeric>
#include <zip.h>

namespace DocumentFixtures {

// Returns false if the archive cannot be opened, any member cannot be added, or closing fails;
// after a failed add the archive is discarded without writing.
bool writeZip(const QString &path, const Entries &entries)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    for (const auto &[name, content] : entries) {
        // The final 0 tells libzip not to free the buffer: content stays owned by entries, which
        // the caller keeps alive until zip_close below.
        zip_source_t *source = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        const zip_int64_t index = source ? zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        // EPUB and ODF readers expect the mimetype member to be stored uncompressed; the builders
        // below also put it first in the archive.
        zip_set_file_compression(archive, zip_uint64_t(index), name == QLatin1String("mimetype") ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // The buffers are read when the archive is written, here.
    return zip_close(archive) == 0;
}

// Builds an EPUB 3 package with nav.xhtml when toc is Navigation, and otherwise an EPUB 2 package
// with an NCX table of contents. Chapters are numbered from 1: two chapters give
// text/chapter1.xhtml and text/chapter2.xhtml with manifest ids c1 and c2, in that spine order.
// Titles are escaped, but bodyXhtml is inserted unchanged and must be well-formed XHTML.
Entries epubEntries(const QString &title, const QList<Chapter> &chapters, TableOfContents toc)
{
    Entries entries;
    entries.append({QStringLiteral("mimetype"), QByteArray("application/epub+zip")});
    entries.append({QStringLiteral("META-INF/container.xml"),
                    QByteArray("<?xml version=\"1.0\"?>\n"
                               "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
                               "<rootfiles><rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/></rootfiles>"
                               "</container>")});
    QString manifest;
    QString spine;
    QString navPoints;
    QString navItems;
    for (int i = 0; i < chapters.size(); ++i) {
        const QString file = QStringLiteral("text/chapter%1.xhtml").arg(i + 1);
        manifest += QStringLiteral("<item id=\"c%1\" href=\"%2\" media-type=\"application/xhtml+xml\"/>").arg(i + 1).arg(file);
        spine += QStringLiteral("<itemref idref=\"c%1\"/>").arg(i + 1);
        navItems += QStringLiteral("<li><a href=\"%1\">%2</a></li>").arg(file, chapters.at(i).title.toHtmlEscaped());
        // The single .arg(i + 1) fills both %1 markers, the navPoint id and its playOrder, because
        // arg replaces every copy of the lowest marker; title and file then fill %2 and %3 in a
        // single pass.
        navPoints += QStringLiteral("<navPoint id=\"n%1\" playOrder=\"%1\"><navLabel><text>%2</text></navLabel><content src=\"%3\"/></navPoint>")
                         .arg(i + 1).arg(chapters.at(i).title.toHtmlEscaped(), file);
        entries.append({QStringLiteral("OEBPS/") + file,
                        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                       "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>%1</title></head><body>%2</body></html>")
                            .arg(chapters.at(i).title.toHtmlEscaped(), chapters.at(i).bodyXhtml).toUtf8()});
    }
    QString spineAttributes;
    if (toc == TableOfContents::Navigation) {
        manifest += QStringLiteral("<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>");
        entries.append({QStringLiteral("OEBPS/nav.xhtml"),
                        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                       "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\"><body>"
                                       "<nav epub:type=\"landmarks\"><ol><li><a href=\"text/chapter1.xhtml\">Start</a></li></ol></nav>"
                                       "<nav epub:type=\"toc\"><ol>%1</ol></nav></body></html>").arg(navItems).toUtf8()});
    } else {
        manifest += QStringLiteral("<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>");
        spineAttributes = QStringLiteral(" toc=\"ncx\"");
        entries.append({QStringLiteral("OEBPS/toc.ncx"),
                        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                       "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\">"
                                       "<docTitle><text>%1</text></docTitle><navMap>%2</navMap></ncx>").arg(title.toHtmlEscaped(), navPoints).toUtf8()});
    }
    entries.append({QStringLiteral("OEBPS/content.opf"),
                    QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                   "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"%1\" unique-identifier=\"id\">"
                                   "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:identifier id=\"id\">fixture</dc:identifier>"
                                   "<dc:title>%2</dc:title><dc:language>en</dc:language></metadata>"
                                   "<manifest>%3</manifest><spine%4>%5</spine></package>")
                        .arg(toc == TableOfContents::Navigation ? QStringLiteral("3.0") : QStringLiteral("2.0"),
                             title.toHtmlEscaped(), manifest, spineAttributes, spine).toUtf8()});
    return entries;
}

namespace {

// Wraps body in an XHTML5 page that declares the epub namespace and marks body as bodymatter; only
// title is escaped.
QByteArray xhtml(const QString &title, const QString &body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
                          "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" xml:lang=\"en\">"
                          "<head><meta charset=\"UTF-8\" /><title>%1</title></head><body epub:type=\"bodymatter\">%2</body></html>")
        .arg(title.toHtmlEscaped(), body)
        .toUtf8();
}

} // namespace

// Builds an EPUB 3 package under EPUB/ with a title page, a navigation document listed in the
// spine, chapters named ch001, ch002 and so on, and, when notes is not empty, a non-linear notes
// page. The author line is fixed.
Entries pandocStyleEpub(const QString &title, const QList<Chapter> &chapters, const QString &notes)
{
    Entries entries;
    entries.append({QStringLiteral("mimetype"), QByteArray("application/epub+zip")});
    entries.append({QStringLiteral("META-INF/container.xml"),
                    QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
                               "<rootfiles><rootfile full-path=\"EPUB/content.opf\" media-type=\"application/oebps-package+xml\" />"
                               "</rootfiles></container>")});
    QString manifest = QStringLiteral("<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\" />"
                                      "<item id=\"title_page\" href=\"text/title_page.xhtml\" media-type=\"application/xhtml+xml\" />");
    QString spine = QStringLiteral("<itemref idref=\"title_page\" linear=\"yes\" /><itemref idref=\"nav\" />");
    QString toc;
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        // Zero-padded to three digits: chapter 7 gets id ch007 and file text/ch007.xhtml.
        const QString id = QStringLiteral("ch%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        const QString file = QStringLiteral("text/%1.xhtml").arg(id);
        // Becomes the section id that the table of contents links to: The Harbour becomes
        // the-harbour. Only spaces are replaced, and nothing else is escaped.
        const QString anchor = chapters.at(i).title.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
        // The notes page is inserted just before the last chapter in manifest, spine and entries:
        // with three chapters the spine reads title_page, nav, ch001, ch002, notes, ch003.
        if (i + 1 == chapters.size() && !notes.isEmpty()) {
            manifest += QStringLiteral("<item id=\"notes\" href=\"text/notes.xhtml\" media-type=\"application/xhtml+xml\" />");
            spine += QStringLiteral("<itemref idref=\"notes\" linear=\"no\" />");
            entries.append({QStringLiteral("EPUB/text/notes.xhtml"),
                            xhtml(QStringLiteral("Notes"), QStringLiteral("<section id=\"notes\" class=\"level1\"><h1>Notes</h1>%1</section>").arg(notes))});
        }
        manifest += QStringLiteral("<item id=\"%1\" href=\"%2\" media-type=\"application/xhtml+xml\" />").arg(id, file);
        spine += QStringLiteral("<itemref idref=\"%1\" />").arg(id);
        toc += QStringLiteral("<li id=\"toc-li-%1\"><a href=\"%2#%3\">%4</a></li>").arg(i + 1).arg(file, anchor, chapters.at(i).title.toHtmlEscaped());
        entries.append({QStringLiteral("EPUB/") + file,
                        xhtml(chapters.at(i).title, QStringLiteral("<section id=\"%1\" class=\"level1\"><h1>%2</h1>%3</section>")
                                                        .arg(anchor, chapters.at(i).title.toHtmlEscaped(), chapters.at(i).bodyXhtml))});
    }
    // The notes link closes the table of contents, after every chapter, whatever its position in
    // the spine.
    if (!notes.isEmpty())
        toc += QStringLiteral("<li><a href=\"text/notes.xhtml#notes\">Notes</a></li>");
    entries.append({QStringLiteral("EPUB/text/title_page.xhtml"),
                    xhtml(title, QStringLiteral("<section epub:type=\"titlepage\" class=\"titlepage\"><h1 class=\"title\">%1</h1>"
                                                "<p class=\"author\">A. Writer</p></section>").arg(title.toHtmlEscaped()))});
    entries.append({QStringLiteral("EPUB/nav.xhtml"),
                    xhtml(title, QStringLiteral("<nav epub:type=\"toc\" id=\"toc\"><h1 id=\"toc-title\">%1</h1><ol class=\"toc\">%2</ol></nav>"
                                                "<nav epub:type=\"landmarks\" id=\"landmarks\" hidden=\"hidden\"><ol>"
                                                "<li><a href=\"text/title_page.xhtml\" epub:type=\"titlepage\">Title Page</a></li>"
                                                "<li><a href=\"#toc\" epub:type=\"toc\">Table of Contents</a></li></ol></nav>")
                                     .arg(title.toHtmlEscaped(), toc))});
    entries.append({QStringLiteral("EPUB/content.opf"),
                    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<package version=\"3.0\" xmlns=\"http://www.idpf.org/2007/opf\" unique-identifier=\"epub-id-1\">"
                                   "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:identifier id=\"epub-id-1\">urn:uuid:fixture</dc:identifier>"
                                   "<dc:title id=\"epub-title-1\">%1</dc:title><dc:language>en</dc:language></metadata>"
                                   "<manifest>%2</manifest><spine>%3</spine></package>")
                        .arg(title.toHtmlEscaped(), manifest, spine)
                        .toUtf8()});
    return entries;
}

// A minimal ODF text document with only a manifest and content.xml; bodyXml and automaticStyles
// may use the office, text, style, fo and draw prefixes declared on the root.
Entries odtEntries(const QString &bodyXml, const QString &automaticStyles)
{
    const QString content = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" office:version=\"1.2\">"
        "<office:automatic-styles>%1</office:automatic-styles>"
        "<office:body><office:text>%2</office:text></office:body></office:document-content>").arg(automaticStyles, bodyXml);
    return {
        {QStringLiteral("mimetype"), QByteArray("application/vnd.oasis.opendocument.text")},
        {QStringLiteral("META-INF/manifest.xml"),
         QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
                    "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
                    "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
                    "</manifest:manifest>")},
        {QStringLiteral("content.xml"), content.toUtf8()},
    };
}

// A minimal Word package made of the content types, the package relationship to word/document.xml,
// the document and a styles part, with the w prefix declared on each root for bodyXml and
// stylesXml.
Entries docxEntries(const QString &bodyXml, const QString &stylesXml)
{
    const QString ns = QStringLiteral("xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"");
    return {
        {QStringLiteral("[Content_Types].xml"),
         QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                    "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                    "</Types>")},
        {QStringLiteral("_rels/.rels"),
         QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
                    "</Relationships>")},
        {QStringLiteral("word/document.xml"),
         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<w:document %1><w:body>%2</w:body></w:document>").arg(ns, bodyXml).toUtf8()},
        {QStringLiteral("word/styles.xml"),
         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<w:styles %1>%2</w:styles>").arg(ns, stylesXml).toUtf8()},
    };
}

bool writePdf(const QString &path, const QList<PdfPage> &pages, const QString &title)
{
    QPdfWriter writer(path);
    writer.setTitle(title);
    // At 72 dots per inch one device unit is one point, so the 40-unit inset and the font sizes
    // below are in points.
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    QFont body(QStringLiteral("DejaVu Serif"));
    body.setPointSize(11);
    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (index > 0)
            writer.newPage();
        const PdfPage &page = pages.at(index);
        const QRectF area(painter.viewport().adjusted(40, 40, -40, -40));
        // Laid out as a word processor would: paragraphs apart by a blank line's space.
        QTextDocument document;
        document.setDefaultFont(body);
        document.setTextWidth(area.width());
        QString html;
        if (!page.heading.isEmpty())
            html += QStringLiteral("<p style=\"font-family:'DejaVu Sans'; font-size:20pt; font-weight:bold\">%1</p>").arg(page.heading.toHtmlEscaped());
        for (const QString &paragraph : page.paragraphs)
            html += QStringLiteral("<p style=\"margin-bottom:11pt\">%1</p>").arg(paragraph.toHtmlEscaped());
        document.setHtml(html);
        painter.save();
        painter.translate(area.topLeft());
        document.drawContents(&painter);
        painter.restore();
    }
    return painter.end();
}

bool writePdfLines(const QString &path, const QStringList &lines)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    QFont body(QStringLiteral("DejaVu Serif"));
    body.setPointSize(11);
    painter.setFont(body);
    // Lines are placed by their baseline, starting 60 points down and one line spacing apart: with
    // a spacing of 13 points the third line, index 2, sits at 86. All lines go on the first page.
    const int lineHeight = painter.fontMetrics().lineSpacing();
    for (qsizetype index = 0; index < lines.size(); ++index)
        painter.drawText(QPointF(40, 60 + index * lineHeight), lines.at(index));
    return painter.end();
}

namespace {

// A4 in points, the unit used by the 72 dpi writers and by the block areas in typesetBook.
const QSizeF A4(595, 842);

void drawBlocks(QPainter &painter, const QList<PdfBlock> &blocks)
{
    for (const PdfBlock &block : blocks) {
        QTextDocument document;
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPointSizeF(block.pointSize);
        document.setDefaultFont(font);
        // With no document margin, text starts exactly at the block area's top-left corner; each
        // block gets its own document and its own font size.
        document.setDocumentMargin(0);
        document.setTextWidth(block.area.width());
        document.setHtml(block.html);
        painter.save();
        painter.translate(block.area.topLeft());
        document.drawContents(&painter);
        painter.restore();
    }
}

} // namespace

QImage scannedPage(const LaidOutPage &page, int dpi)
{
    // The pixel size scales the A4 point size by dpi/72: at 300 dpi, 595 by 842 becomes 2479 by
    // 3508 after rounding. The dots-per-meter values record the same resolution, and 300 / 0.0254
    // rounds to 11811.
    QImage image((A4 * dpi / 72).toSize(), QImage::Format_Grayscale8);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage holds undefined pixels, so it is filled white before the text is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(dpi / 72.0, dpi / 72.0);
    drawBlocks(painter, page.blocks);
    return image;
}

// Compares texts word by word: letters and digits are lowercased and everything else is a
// separator, so punctuation and case never count. The result is the word edit distance divided by
// the number of expected words, so reading the cat sat as the bat sat gives 1 / 3. Extra words can
// push it above 1; an empty expectation gives 0 for an empty reading and 1 otherwise.
double wordErrorRate(const QString &expected, const QString &read)
{
    const auto words = [](const QString &text) {
        QString letters;
        for (QChar c : text)
            letters += c.isLetterOrNumber() ? c.toLower() : QChar(u' ');
        return letters.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    const QStringList want = words(expected);
    const QStringList got = words(read);
    // Edit distance over words, one row at a time.
    QList<qsizetype> row(got.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (qsizetype i = 1; i <= want.size(); ++i) {
        // diagonal carries the previous row's value at j - 1, saved before row[j] is overwritten,
        // because the substitution step needs it.
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= got.size(); ++j) {
            const qsizetype above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (want.at(i - 1) == got.at(j - 1) ? 0 : 1)});
            diagonal = above;
        }
    }
    return want.isEmpty() ? (got.isEmpty() ? 0 : 1) : double(row.last()) / double(want.size());
}

bool writeLaidOutPdf(const QString &path, const QList<LaidOutPage> &pages)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Zero margins make page coordinates match the A4 size, so blocks land where scannedPage puts
    // them.
    writer.setPageMargins(QMarginsF());
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (index > 0)
            writer.newPage();
        const LaidOutPage &page = pages.at(index);
        if (page.scanned)
            painter.drawImage(QRectF(QPointF(), A4), scannedPage(page, 300));
        else
            drawBlocks(painter, page.blocks);
    }
    return painter.end();
}

// Unlike writePdf, the text is not escaped, so callers can put markup such as sup in it.
QString spacedParagraph(const QString &text)
{
    return QStringLiteral("<p style=\"margin-bottom:11pt\">%1</p>").arg(text);
}

namespace {

const QStringList Roman{"i", "ii", "iii", "iv"};

// What a page of the book says, as it reads.
struct BookPage
{
    QString opening;  // the paragraph that starts the page
    QString citing;   // the paragraph that cites the page's footnote
    QString note;
    QString crossing; // the sentence that runs on to the next page
};

// Every sentence names the day, which is the page number, so text from different pages never
// matches. crossing ends mid-sentence, and the next page opens with Morgan. to finish it.
BookPage bookPage(int page)
{
    return {QStringLiteral("The boats of day %1 rested in the bay while the keeper wrote down the names of the ships that had come in.").arg(page),
            QStringLiteral("The harbour master kept a ledger of every ship and its cargo, and on day %1 he counted more of them than "
                           "the day before, which he noted with some pride.").arg(page),
            QStringLiteral("The ledger of day %1 is kept in the town museum.").arg(page),
            QStringLiteral("At the end of day %1 the last boat came home with its sails down, steered by the old fisherman called").arg(page)};
}

} // namespace

// Lays out count A4 pages in points: a 9-point running head at y 30, right-aligned with the
// chapter title on odd pages and left-aligned with the book title on even ones; the body from y
// 70; the footnote at y 740 in 8 points; and the page number centred at y 800.
QList<LaidOutPage> typesetBook(int count)
{
    QList<LaidOutPage> pages;
    for (int number = 1; number <= count; ++number) {
        const BookPage page = bookPage(number);
        LaidOutPage laidOut;
        laidOut.blocks.append({QRectF(60, 30, 475, 20), QStringLiteral("<p align=\"%1\">%2</p>").arg(number % 2 ? QStringLiteral("right") : QStringLiteral("left"),
                                                                                                   number % 2 ? QStringLiteral("Chapter One: The Harbour") : QStringLiteral("The Quiet Harbour")), 9});
        laidOut.blocks.append({QRectF(60, 800, 475, 20), QStringLiteral("<p align=\"center\">%1</p>").arg(number <= Roman.size() ? Roman.at(number - 1) : QString::number(number)), 9});
        QString body;
        if (number > 1)
            body += spacedParagraph(QStringLiteral("Morgan. ") + page.opening);
        else
            body += spacedParagraph(page.opening);
        const QString citing = page.citing;
        // The footnote marker is the page number as a superscript after cargo, matching the number
        // in front of the note at the foot of the page.
        body += spacedParagraph(QString(citing).replace(QStringLiteral("cargo,"), QStringLiteral("cargo<sup>%1</sup>,").arg(number)));
        body += spacedParagraph(page.crossing);
        laidOut.blocks.append({QRectF(60, 70, 475, 400), body});
        laidOut.blocks.append({QRectF(60, 740, 475, 40), QStringLiteral("<p><sup>%1</sup> %2</p>").arg(number).arg(page.note), 8});
        pages.append(laidOut);
    }
    return pages;
}

// Gives the paragraphs a reader should extract, without running heads, page numbers or footnote
// markers. For each page after the first, takeLast removes the previous crossing and joins it with
// Morgan. and the new opening into one paragraph. Two pages without footnotes give opening 1,
// citing 1, crossing 1 Morgan. opening 2, citing 2, crossing 2.
QStringList typesetBookText(int count, bool withFootnotes)
{
    QStringList paragraphs;
    for (int number = 1; number <= count; ++number) {
        const BookPage page = bookPage(number);
        paragraphs << (number > 1 ? paragraphs.takeLast() + QStringLiteral(" Morgan. ") + page.opening : page.opening) << page.citing;
        if (withFootnotes)
            paragraphs << page.note;
        paragraphs << page.crossing;
    }
    return paragraphs;
}

} // namespace DocumentFixtures
