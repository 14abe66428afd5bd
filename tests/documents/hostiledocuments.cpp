/*
 * Builds the hostile inputs for the import tests and pairs each with the refusal text it should
 * get, or an empty text when it should open as an ordinary document. Small local helpers put
 * together raw PDF bytes, entity-expanding DOCTYPEs and patched zip entries. write() puts them on
 * disk with the shared fixture writers and appends one Document per input, in a fixed order. One
 * flag follows every write, and any failure makes write() return an empty list instead of a
 * partial set. The last entries are not documents at all: pipes, devices, a folder and links,
 * which must be rejected for what they are.
 */
#include "hostiledocuments.h"

#include "documentfixtures.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>

using namespace DocumentFixtures;

namespace HostileDocuments {

namespace {

// Fragments of the expected refusal messages, shared by every document refused for its depth or
// for its size.
const QString TooDeep = QStringLiteral("the document nests too deeply");
const QString TooLarge = QStringLiteral("too large to open");

// A PDF of `objects` (numbered from 1, the first the catalogue) with its cross-reference table.
QByteArray pdf(const QList<QByteArray> &objects)
{
    // Each object's byte offset is recorded before its header is written, so its cross-reference
    // entry points at its "N 0 obj" line; objects are numbered from 1 in list order, so
    // objects.at(0) becomes object 1, the catalogue that the trailer names as /Root.
    QByteArray bytes("%PDF-1.4\n");
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(bytes.size());
        bytes += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    // Each table line is 20 bytes (a ten-digit offset, " 00000 n " and a newline), and the first
    // entry is the free head for object 0, so the count after "0" and /Size are the object count
    // plus one: five objects give "0 6".
    const qsizetype xref = bytes.size();
    bytes += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        bytes += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // startxref carries the offset of the "xref" keyword, taken before the table was appended.
    bytes += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
             + QByteArray::number(xref) + "\n%%EOF\n";
    return bytes;
}

// Wraps content in a stream object whose /Length counts the bytes of content alone, not the
// newlines around it; an empty dictionary still yields a well-formed "<<  /Length n >>".
QByteArray stream(const QByteArray &dictionary, const QByteArray &content)
{
    return "<< " + dictionary + " /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

// One line of 12-point text drawn through the font resource /F1, which every page below maps to
// the Font object.
const QByteArray PageText = stream("", "BT /F1 12 Tf 72 720 Td (A page of words.) Tj ET");
const QByteArray Font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

// Pages whose tree holds itself among its kids.
QByteArray pageTreeLoop()
{
    // Object 2 lists itself as its second kid and claims two pages, so walking /Kids without
    // remembering the nodes already visited never ends.
    return pdf({"<< /Type /Catalog /Pages 2 0 R >>",
                "<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 2 >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
                PageText, Font});
}

// Words on the first page, none on the others, so that its text is short to speak.
QByteArray tenThousandPages()
{
    // objects[1] is an empty placeholder for the page tree, filled in at the end once every page's
    // reference is known; objects 3, 4 and 5 are the worded contents, the font and an empty
    // content stream.
    QByteArray kids;
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", {}, PageText, Font, stream("", "")};
    for (int page = 0; page < 10000; ++page) {
        // With five objects already listed, the first page becomes object 6 and the last object
        // 10005; kids collects "6 0 R 7 0 R ..." in that order.
        kids += QByteArray::number(objects.size() + 1) + " 0 R ";
        // Only page 0 draws PageText through object 3; the other 9,999 pages share the empty
        // stream, object 5.
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + QByteArray(page == 0 ? "3" : "5")
                       + " 0 R /Resources << /Font << /F1 4 0 R >> >> >>");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count 10000 >>";
    return pdf(objects);
}

// A picture of 100,000 by 100,000 pixels, which would take 30 GB once unpacked, beside its text.
QByteArray hugePicture()
{
    // The cm matrix scales the unit image square to 500 by 500 points at (50, 50) before /Im1 is
    // drawn, and the usual line of text follows.
    const QByteArray content = "q 500 0 0 500 50 50 cm /Im1 Do Q BT /F1 12 Tf 72 720 Td (A page of words.) Tj ET";
    // The image dictionary states 100,000 by 100,000 RGB pixels of 8 bits per component, three
    // bytes each, hence the 30 GB, while its stream holds only 64 bytes, so the cost lies in the
    // stated size alone.
    return pdf({"<< /Type /Catalog /Pages 2 0 R >>",
                "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                "/Resources << /Font << /F1 5 0 R >> /XObject << /Im1 6 0 R >> >> >>",
                stream("", content), Font,
                stream("/Type /XObject /Subtype /Image /Width 100000 /Height 100000 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                       QByteArray(64, '\xff'))});
}

// Entities of ten times ten times... the one before, as the "billion laughs" have them.
QByteArray laughs(const QByteArray &root)
{
    // lol0 holds "lol" and each lolN holds ten references to lolN-1, so lol9 expands to 10^9
    // copies, three billion characters, from a DOCTYPE of under a kilobyte; `root` has to match
    // the root element of the entry it goes into.
    QByteArray doctype = "<!DOCTYPE " + root + " [<!ENTITY lol0 \"lol\">";
    for (int i = 1; i < 10; ++i)
        doctype += "<!ENTITY lol" + QByteArray::number(i) + " \"" + QByteArray("&lol" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    return doctype + "]>";
}

// `entries` with `from` replaced by `to` in `entry`.
Entries patched(Entries entries, const QString &entry, const QByteArray &from, const QByteArray &to)
{
    // entries is taken by value, so the caller's list is untouched; every occurrence of from is
    // replaced in each entry named entry, and a name that matches no entry returns the list
    // unchanged.
    for (auto &[name, content] : entries) {
        if (name == entry)
            content.replace(from, to);
    }
    return entries;
}

// `entries` with `doctype` put before the root element of `entry`.
Entries withDoctype(const Entries &entries, const QString &entry, const QByteArray &doctype)
{
    // Relies on the entry opening with an XML declaration followed by a newline and the root
    // element; where that sequence is absent, nothing is inserted.
    return patched(entries, entry, "?>\n<", "?>\n" + doctype + "\n<");
}

// Latin-1 is enough because every piece passed here is ASCII markup.
QString repeated(const char *piece, int times)
{
    return QString::fromLatin1(piece).repeated(times);
}

} // namespace

// Creates each document in dir and returns them in the order they were made; the canary paths
// built first are embedded in many of them, so those references all point inside dir.
QList<Document> write(const QString &dir)
{
    const QDir folder(dir);
    const QString canary = folder.filePath(QStringLiteral("canary.txt"));
    const QString pipe = folder.filePath(QStringLiteral("canary.fifo"));
    const QString fileUrl = QStringLiteral("file://") + canary;
    const QString pipeUrl = QStringLiteral("file://") + pipe;
    // Absolute names, file: URLs and names relative to the document's folder (the working
    // folder of the tests) alike.
    const QString reachingOut = QStringLiteral(
        "<table background=\"/dev/zero\"><tr><td background=\"%2\">A cell.</td></tr></table>"
        "<p style=\"background-image: url(%1)\">Styled words.</p>"
        "<div style=\"background: url('%4')\">Boxed words.</div>"
        "<p style=\"background-image: url(canary.fifo)\">Words on a pipe.</p>"
        "<table background=\"canary.txt\"><tr><td>Another cell.</td></tr></table>"
        "<style>@import url(\"%3\"); @import url(\"canary.fifo\"); p { background-image: url(/dev/zero) }</style>"
        "<link rel=\"stylesheet\" href=\"%2\"/><img src=\"%2\"/><img src=\"qrc:/canary.png\"/>"
        "<p>The end.</p>").arg(canary, pipe, fileUrl, pipeUrl);
    // Here %1 is the canary, %2 the pipe and %3 the pipe's URL, reached by inline, reference-style
    // and relative image links, raw HTML and a style import.
    const QString markdown = QStringLiteral(
        "# Notes\n\nWords ![inline](%2) and ![by reference][pic] and ![relative](canary.txt).\n\n"
        "[pic]: %1\n\n"
        "Some <img src=\"%1\"> and <span style=\"background-image: url(/dev/zero)\">a span</span>.\n\n"
        "<div style=\"background-image: url(%3)\">A block.</div>\n\n"
        "<style>@import url(\"%1\");</style>\n\nThe end.\n").arg(canary, pipe, pipeUrl);
    // Declares two external entities for word/document.xml: secret names the canary by file: URL
    // and pipe names the fifo by its plain path; the paragraph below references both.
    const QByteArray externalEntity = "<!DOCTYPE w:document [<!ENTITY secret SYSTEM \"" + fileUrl.toUtf8() + "\">"
                                      "<!ENTITY pipe SYSTEM \"" + pipe.toUtf8() + "\">]>";

    QList<Document> documents;
    // Starts true and is and-ed with each write; after one write fails, the && skips all later
    // writes while documents keep being appended, and the empty list returned at the end discards
    // them.
    bool written = true;
    // Both lambdas capture written and documents by reference, so every call updates the shared
    // flag and list; the Document gets the name, the full path and the error, and longToSpeak
    // stays false.
    const auto file = [&](const QString &name, const QString &fileName, const QByteArray &bytes, const QString &error) {
        written = written && writeFile(folder.filePath(fileName), bytes);
        documents.append({name, folder.filePath(fileName), error});
    };
    const auto zip = [&](const QString &name, const QString &fileName, const Entries &entries, const QString &error) {
        written = written && writeZip(folder.filePath(fileName), entries);
        documents.append({name, folder.filePath(fileName), error});
    };
    // Wraps one body as a single chapter titled "One", which is all an EPUB needs to carry the
    // markup.
    const auto chapter = [](const QString &body) { return QList<Chapter>{{QStringLiteral("One"), body}}; };

    file("page naming files, pipes and devices", "reaching.html", ("<html><body>" + reachingOut + "</body></html>").toUtf8(), {});
    file("Markdown naming files and pipes", "reaching.md", markdown.toUtf8(), {});
    // The same markup as the HTML page, now inside an EPUB chapter, so the book's chapter reading
    // meets the same names.
    zip("EPUB naming files and pipes", "reaching.epub", epubEntries(QStringLiteral("Reaching"), chapter(reachingOut)), {});
    zip("DOCX with external entities", "entities.docx",
        withDoctype(docxEntries(QStringLiteral("<w:p><w:r><w:t>Secret: &secret; &pipe;</w:t></w:r></w:p>")),
                    QStringLiteral("word/document.xml"), externalEntity),
        {});
    // The ODT's paragraph references &lol9;, so expanding it would build three billion characters;
    // the expected message calls its text damaged.
    zip("ODT of billion laughs", "laughs.odt",
        withDoctype(odtEntries(QStringLiteral("<text:p>&lol9;</text:p>")), QStringLiteral("content.xml"), laughs("office:document-content")),
        QStringLiteral("its text is damaged"));
    // The title &lol9; goes into the package, and the outer patch turns each &amp;lol9; in
    // content.opf into a bare &lol9;, so the package itself references the entity; the expected
    // message says it lists no chapters.
    zip("EPUB package of billion laughs", "laughs.epub",
        patched(withDoctype(epubEntries(QStringLiteral("&lol9;"), chapter(QStringLiteral("<p>Words.</p>"))),
                            QStringLiteral("OEBPS/content.opf"), laughs("package")),
                QStringLiteral("OEBPS/content.opf"), "&amp;lol9;", "&lol9;"),
        QStringLiteral("its package lists no chapters"));

    // Each document from here on nests or leaves open 100,000 elements, list items or quote
    // markers, and each is expected to be refused as too deep.
    file("HTML nested 100,000 deep", "deep.html", (repeated("<div>", 100000) + QStringLiteral("x") + repeated("</div>", 100000)).toUtf8(), TooDeep);
    file("HTML of 100,000 unclosed tags", "unclosed.html", (repeated("<b>", 100000) + QStringLiteral("x")).toUtf8(), TooDeep);
    file("HTML of lists in lists", "lists.html", (repeated("<ul><li>", 100000) + QStringLiteral("x")).toUtf8(), TooDeep);
    file("Markdown lists 100,000 deep", "lists.md", (repeated("- ", 100000) + QStringLiteral("x\n")).toUtf8(), TooDeep);
    file("Markdown quotes 100,000 deep", "quotes.md", (repeated(">", 100000) + QStringLiteral(" x\n")).toUtf8(), TooDeep);
    // The deep HTML follows a paragraph of text, so the Markdown reader meets it as raw HTML
    // inside the document.
    file("Markdown HTML 100,000 deep", "html.md", (QStringLiteral("Text\n\n") + repeated("<div>", 100000)).toUtf8(), TooDeep);
    // 20,000 runs of unmatched emphasis markers and 50,000 open brackets closed by 50,000 "](u)"
    // make delimiter matching heavy; this one is expected to open, so its error is empty.
    file("Markdown of unmatched emphasis and links", "emphasis.md",
         (repeated("*a **a _b __b ", 20000) + repeated("[", 50000) + QStringLiteral("x") + repeated("](u)", 50000)).toUtf8(), {});
    // Only the document just appended is flagged; every other one keeps the default false.
    documents.last().longToSpeak = true;
    // Left open, as their closing tags would pack them past the zip's ratio of a bomb.
    zip("DOCX paragraphs 100,000 deep", "deep.docx", docxEntries(repeated("<w:p>", 100000)), TooDeep);
    // The same open nesting inside an ODT and then inside an EPUB chapter, which does end with its
    // text, "x".
    zip("ODT paragraphs 100,000 deep", "deep.odt", odtEntries(repeated("<text:p>", 100000)), TooDeep);
    zip("EPUB chapter 100,000 deep", "deep.epub", epubEntries(QStringLiteral("Deep"), chapter(repeated("<div>", 100000) + QStringLiteral("x"))), TooDeep);

    // 32 × 1024 × 1024 = 33,554,432 repeated letters deflate to a tiny entry, so the ratio of
    // unpacked to packed size is extreme while the total stays near 32 MB; it is expected to be
    // refused as too large.
    zip("zip bomb by its ratio", "ratio.docx",
        docxEntries(QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>").arg(QString(32 * 1024 * 1024, QLatin1Char('a')))), TooLarge);
    // The stored mimetype entry keeps it an EPUB; 70,000 empty entries follow, 70,001 in all, and
    // the count alone is expected to get it refused.
    Entries crowd{{QStringLiteral("mimetype"), QByteArray("application/epub+zip")}};
    for (int entry = 0; entry < 70000; ++entry)
        crowd.append({QStringLiteral("e%1").arg(entry), QByteArray()});
    zip("zip of 70,000 files", "crowd.epub", crowd, TooLarge);
    // inner.zip holds 64 MiB of one letter; it is written to disk, read back whole and added to a
    // valid EPUB as OEBPS/bomb.zip, and the book is expected to open with an empty error.
    Entries nested = epubEntries(QStringLiteral("Nested"), chapter(QStringLiteral("<p>Words.</p>")));
    const QString inner = folder.filePath(QStringLiteral("inner.zip"));
    written = written && writeZip(inner, {{QStringLiteral("bomb.txt"), QByteArray(64 * 1024 * 1024, 'a')}});
    QFile innerZip(inner);
    written = written && innerZip.open(QIODevice::ReadOnly);
    nested.append({QStringLiteral("OEBPS/bomb.zip"), innerZip.readAll()});
    zip("zip bomb inside a book", "nested.epub", nested, {});

    // All three PDFs are expected to open, so the looping tree, the 10,000 pages and the oversized
    // picture must each be got through without a refusal.
    file("PDF whose page tree loops", "loop.pdf", pageTreeLoop(), {});
    file("PDF of 10,000 pages", "long.pdf", tenThousandPages(), {});
    file("PDF of a 100,000-pixel picture", "picture.pdf", hugePicture(), {});

    // These paths are added without writing anything: the pipe and /dev/zero must be refused by
    // their type rather than read, and dir itself is given as the path of a folder.
    documents.append({QStringLiteral("a pipe given as the file"), pipe, QStringLiteral("it is not a regular file")});
    documents.append({QStringLiteral("/dev/zero given as the file"), QStringLiteral("/dev/zero"), QStringLiteral("it is not a regular file")});
    documents.append({QStringLiteral("a folder given as the file"), dir, QStringLiteral("it is a folder")});
    // QFile::link(target, link) makes loop.txt point at loop2.txt and then loop2.txt at loop.txt,
    // so resolving either never ends; the expected text is the system's own message for that case.
    const QString loop = folder.filePath(QStringLiteral("loop.txt"));
    written = written && QFile::link(folder.filePath(QStringLiteral("loop2.txt")), loop)
              && QFile::link(loop, folder.filePath(QStringLiteral("loop2.txt")));
    documents.append({QStringLiteral("a loop of links given as the file"), loop, QStringLiteral("Too many levels of symbolic links")});
    // A .txt name that is a link to the fifo, so the check has to follow the link and judge what
    // it reaches, not the name.
    const QString disguised = folder.filePath(QStringLiteral("disguised.txt"));
    written = written && QFile::link(pipe, disguised);
    documents.append({QStringLiteral("a link to a pipe given as the file"), disguised, QStringLiteral("it is not a regular file")});
    return written ? documents : QList<Document>();
}

} // namespace HostileDocuments
