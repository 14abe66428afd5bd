/*
 * Tests that DocumentImport::run turns each supported format into a document whose paragraphs,
 * headings and emphasis match what is expected, and that bad input is refused with a message
 * naming its cause. Fixtures are generated on the fly into one temporary folder shared by every
 * test, by name through makeFixture or as laid-out pages for PDFs. Each test runs an import, fills
 * a SealedTextDocument and reduces it with seen() to string lists that compare directly. The last
 * tests drive DocumentLoader, the lectern-export binary and qpdf, checking cancellation, progress,
 * subtitles and passwords.
 */
#include "documentfixtures.h"
#include "documentimport.h"
#include "documentloader.h"
#include "errorof.h"
#include "importprogress.h"
#include "lecternerror.h"
#include "passwordneeded.h"
#include "sealedtextdocument.h"
#include "testenvironment.h"
#include "testfiles.h"
#include "ziparchive.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

using namespace DocumentFixtures;

// These declarations let QTest data columns and QFETCH carry the enum types and the page lists by
// value.
Q_DECLARE_METATYPE(DocumentFormat)
Q_DECLARE_METATYPE(FootnoteReading)
Q_DECLARE_METATYPE(QList<LaidOutPage>)

namespace {

// What a user sees of an opened document: its paragraphs, which of them are headings, and
// which words are set in bold or italics.
struct Seen
{
    // Non-empty blocks only, each simplified so that runs of whitespace and line breaks compare as
    // single spaces.
    QStringList paragraphs;
    QStringList headings;
    // Holds fragment texts rather than words, so an italic word inside a longer block appears as
    // its own entry.
    QStringList italic;
    // Bold fragments of heading blocks are not collected, so a bold heading adds nothing here and
    // the rows list only body words.
    QStringList bold;
};

Seen seen(const QTextDocument &document)
{
    Seen result;
    // Walks every block in order; a block that simplifies to nothing, such as an empty line, is
    // skipped and counts in none of the lists.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text().simplified();
        if (text.isEmpty())
            continue;
        result.paragraphs << text;
        if (block.blockFormat().headingLevel() > 0)
            result.headings << text;
        // Each fragment is one run of a single character format, so a word split across two
        // formats yields two entries.
        for (auto run = block.begin(); !run.atEnd(); ++run) {
            const QTextFragment piece = run.fragment();
            if (piece.charFormat().fontItalic())
                result.italic << piece.text().simplified();
            if (piece.charFormat().fontWeight() >= QFont::Bold && block.blockFormat().headingLevel() == 0)
                result.bold << piece.text().simplified();
        }
    }
    return result;
}

QByteArray encoded(const QString &text, const char *encoding)
{
    // The encoder is looked up by name; the callers here pass windows-1251, Shift_JIS, KOI8-R and
    // the UTF-16 and UTF-32 names.
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

// Non-Latin texts for the detection rows; makeFixture stores them in legacy encodings with nothing
// in the file declaring which, so the importer has to infer it.
const QString Russian = QStringLiteral("Привет! Это обычный русский текст, сохранённый в старой кодировке Windows. "
                                       "Мы читаем его вслух, и каждое слово должно быть понятно.");
const QString Japanese = QStringLiteral("こんにちは。これは日本語の文章です。古い符号化で保存されていますが、正しく読めるはずです。");

// Two chapters: the first has a heading, an emphasised word and a picture whose alt text "The
// pier" must not be read, the second only a heading and a paragraph.
QList<Chapter> bookChapters()
{
    return {
        {QStringLiteral("The Harbour"), QStringLiteral("<h1>The Harbour</h1><p>Boats came in at <em>dawn</em>.</p><p>Gulls followed.</p><img src=\"../images/pier.png\" alt=\"The pier\"/>")},
        {QStringLiteral("The Storm"), QStringLiteral("<h1>The Storm</h1><p>Rain fell all night.</p>")},
    };
}

// Rewrites the uncompressed size that the zip's local header and directory state for `name`.
bool setStatedSize(QByteArray &zip, const QByteArray &name, quint32 size)
{
    // Counts the headers patched, so the call succeeds only when the name closes exactly one local
    // header and one central directory header; other places the name appears in the raw bytes are
    // skipped.
    int patched = 0;
    // Searching again from at + 1 finds every occurrence of the name in turn.
    for (qsizetype at = zip.indexOf(name); at >= 0; at = zip.indexOf(name, at + 1)) {
        // In the zip format the fixed part of a local file header is 30 bytes and ends right
        // before the name, with the uncompressed size at offset 22; the central directory header's
        // fixed part is 46 bytes, with the size at offset 24.
        if (at >= 30 && zip.mid(at - 30, 4) == "PK\x03\x04") {
            qToLittleEndian(size, zip.data() + at - 30 + 22);
            ++patched;
        } else if (at >= 46 && zip.mid(at - 46, 4) == "PK\x01\x02") {
            qToLittleEndian(size, zip.data() + at - 46 + 24);
            ++patched;
        }
    }
    // Exactly two: more means the name also closed some other header, fewer means one of the two
    // headers was not found.
    return patched == 2;
}

// The paragraphs of the left column of paper(); titlePage() joins them into a single paragraph.
const QStringList LeftColumn{
    QStringLiteral("The moon pulls the sea towards it, and the water rises on the side of the earth that faces it."),
    QStringLiteral("On the far side the water rises as well, so that most coasts see two high tides a day."),
};
const QStringList RightColumn{
    QStringLiteral("Spring tides come when the sun and the moon pull in one line, at new and at full moon."),
    QStringLiteral("Neap tides come between them, when the two pull at right angles and the range is small."),
};

// A paper in two columns under a title across the page, with a caption across its foot;
// the paragraphs of the columns stand side by side, their gaps in line.
QList<LaidOutPage> paper()
{
    // The title spans both columns at 20 points; the columns run from x 60 to 285 and from 310 to
    // 535, a 25-point gutter, and both start at y 100 so their paragraph gaps line up.
    LaidOutPage page;
    page.blocks.append({QRectF(60, 40, 475, 40), QStringLiteral("<p style=\"font-size:20pt\">Tides and the Moon</p>")});
    QString left;
    QString right;
    for (const QString &paragraph : LeftColumn)
        left += spacedParagraph(paragraph);
    for (const QString &paragraph : RightColumn)
        right += spacedParagraph(paragraph);
    page.blocks.append({QRectF(60, 100, 225, 500), left});
    page.blocks.append({QRectF(310, 100, 225, 500), right});
    // The caption uses the fi and fl ligature characters, which paperText() expects read back as
    // the plain letters of "final flow".
    page.blocks.append({QRectF(60, 620, 475, 60), QStringLiteral("<p>Figure 1: the \uFB01nal \uFB02ow of the tide in a bay over one day, measured at the pier.</p>")});
    return {page};
}

// A first page as a typesetter sets it: the title and the author centred one under the
// other, then a numbered heading at the margin and the first paragraph.
QList<LaidOutPage> titlePage()
{
    LaidOutPage page;
    // Title at 14 points and author at the default 11, both centred, above a bold numbered heading
    // at the left margin; the expected reading keeps all four as separate paragraphs.
    page.blocks.append({QRectF(60, 100, 475, 30), QStringLiteral("<p align=\"center\">The Quiet Harbour</p>"), 14});
    page.blocks.append({QRectF(60, 140, 475, 20), QStringLiteral("<p align=\"center\">Anna Morgan</p>")});
    page.blocks.append({QRectF(60, 180, 475, 20), QStringLiteral("<p><b>1. The Boats</b></p>")});
    page.blocks.append({QRectF(60, 215, 475, 200), spacedParagraph(LeftColumn.join(QLatin1Char(' ')))});
    return {page};
}

// A poem whose lines the printer numbered in the margin.
QList<LaidOutPage> numberedLines()
{
    LaidOutPage page;
    QStringList poem;
    for (int line = 1; line <= 6; ++line) {
        poem << QStringLiteral("The tide comes in and the tide goes out, line %1 of the song").arg(line);
        // The margin numbers 5, 10 ... 30 go in 30-point boxes at x 30, each 18 points below the
        // last so that it sits beside one line of the poem; the expected reading drops them and
        // joins the six lines into one paragraph.
        page.blocks.append({QRectF(30, 100 + 18 * (line - 1), 30, 18), QString::number(line * 5)});
    }
    page.blocks.append({QRectF(90, 100, 445, 400), QStringLiteral("<p>%1</p>").arg(poem.join(QStringLiteral("<br/>")))});
    return {page};
}

const QStringList TideTable{QStringLiteral("Tide"), QStringLiteral("Height"), QStringLiteral("Time"),
                             QStringLiteral("Low water"), QStringLiteral("0.4 metres"), QStringLiteral("06:10"),
                             QStringLiteral("High water"), QStringLiteral("4.1 metres"), QStringLiteral("12:25")};
const QString BeforeTable = QStringLiteral("The harbour master writes the tides of the day on a board by the pier, where "
                                           "every fisherman reads them before he sets out.");
const QString AfterTable = QStringLiteral("Boats leave an hour before high water and come back on the ebb.");

// A paragraph, a table of three rows and three columns, and a paragraph.
QList<LaidOutPage> tideTable()
{
    LaidOutPage page;
    page.blocks.append({QRectF(60, 60, 475, 80), spacedParagraph(BeforeTable)});
    // Cell i goes to column i % 3 and row i / 3: "0.4 metres", cell 4, sits at x 60 + 160 = 220
    // and y 160 + 24 = 184, in a box 150 by 20.
    for (qsizetype cell = 0; cell < TideTable.size(); ++cell)
        page.blocks.append({QRectF(60 + 160 * (cell % 3), 160 + 24 * (cell / 3), 150, 20), TideTable.at(cell).toHtmlEscaped()});
    page.blocks.append({QRectF(60, 250, 475, 80), spacedParagraph(AfterTable)});
    return {page};
}

QStringList paperText()
{
    // The reading order expected of paper(): the title, the whole left column, the whole right
    // column, then the caption with its ligatures spelled out.
    return QStringList{QStringLiteral("Tides and the Moon")} + LeftColumn + RightColumn
           + QStringList{QStringLiteral("Figure 1: the final flow of the tide in a bay over one day, measured at the pier.")};
}

const QStringList ScannedText{
    QStringLiteral("The lighthouse keeper climbed the stairs each evening to light the lamp before the fog came in from the sea."),
    QStringLiteral("Ships passing the rocks at night looked for its beam and turned away from the shore in good time."),
};

// A page of the text above, as a scanner sees it.
LaidOutPage scanned()
{
    // One block like the other pages, but scanned is true, so the PDF holds only a picture of it
    // and its text has to be recognised.
    QString html;
    for (const QString &paragraph : ScannedText)
        html += spacedParagraph(paragraph);
    return {{{QRectF(60, 70, 475, 300), html, 12}}, true};
}

// Writes the fixture `name` into `dir` and returns its path.
QString makeFixture(const QString &name, const QTemporaryDir &dir)
{
    // Dispatches on the exact name; a name not listed writes nothing and gets an empty path, which
    // every caller checks before importing.
    const QString path = dir.filePath(name);
    bool written = false;
    if (name == QLatin1String("utf8.txt")) {
        // A blank line and a CRLF break give the three paragraphs "Hello wörld.", "Second line."
        // and "Third." that the formats row expects.
        written = writeFile(path, QStringLiteral("Hello wörld.\n\nSecond line.\r\nThird.").toUtf8());
    } else if (name == QLatin1String("cyrillic.txt")) {
        written = writeFile(path, encoded(Russian, "windows-1251"));
    } else if (name == QLatin1String("japanese.txt")) {
        written = writeFile(path, encoded(Japanese, "Shift_JIS"));
    } else if (name == QLatin1String("utf16.txt")) {
        // Both wide encodings get a byte-order mark in front, which the rows' names say they
        // carry.
        written = writeFile(path, QByteArray("\xff\xfe") + encoded(QStringLiteral("Wide text.\nLine two."), "UTF-16LE"));
    } else if (name == QLatin1String("utf32.txt")) {
        written = writeFile(path, QByteArray("\x00\x00\xfe\xff", 4) + encoded(QStringLiteral("Very wide."), "UTF-32BE"));
    } else if (name == QLatin1String("page.html") || name == QLatin1String("saved-page.txt")) {
        // The bytes after the meta declaration are in its declared windows-1252; the same page is
        // written as saved-page.txt, so the format must come from the content, and neither the
        // script's text nor the picture may be read.
        written = writeFile(path, QByteArray("<!DOCTYPE html><html><head><meta charset=\"windows-1252\"><title>Evening News</title>"
                                             "<script>document.write('not read')</script></head><body>"
                                             "<h1>Caf\xe9 opens</h1><p>A <i>new</i> caf\xe9 opened today.</p><img src=\"photo.jpg\">"
                                             "<p>It serves <b>tea</b>.</p></body></html>"));
    } else if (name == QLatin1String("notes.md")) {
        written = writeFile(path, QByteArray("# Notes\n\nSome *quiet* words.\n\n![a picture](pic.png)\n\n## Later\n\nMore **loud** words.\n"));
    } else if (name == QLatin1String("book.epub") || name == QLatin1String("book.bin")) {
        // book.bin holds the same EPUB under a foreign extension, to check detection by content.
        written = writeZip(path, epubEntries(QStringLiteral("Sea Tales"), bookChapters()));
    } else if (name == QLatin1String("book2.epub")) {
        written = writeZip(path, epubEntries(QStringLiteral("Sea Tales"), bookChapters(), TableOfContents::Ncx));
    } else if (name == QLatin1String("fonts.epub")) {
        // Adds an encryption entry that covers only a font file with the font-embedding algorithm;
        // unlike the DRM row of badInput, this book is expected to open normally.
        Entries entries = epubEntries(QStringLiteral("Sea Tales"), bookChapters());
        entries.append({QStringLiteral("META-INF/encryption.xml"),
                        QByteArray("<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\">"
                                   "<enc:EncryptedData><enc:EncryptionMethod Algorithm=\"http://www.idpf.org/2008/embedding\"/>"
                                   "<enc:CipherData><enc:CipherReference URI=\"OEBPS/fonts/serif.otf\"/></enc:CipherData></enc:EncryptedData></encryption>")});
        written = writeZip(path, entries);
    } else if (name == QLatin1String("report.pdf")) {
        // The last argument becomes the PDF's title, which the formats row expects as the document
        // title rather than the first heading.
        written = writePdf(path, {{QStringLiteral("Annual Report"), {QStringLiteral("Sales rose this year in every region we serve."),
                                                                    QStringLiteral("Costs stayed flat.")}},
                                  {QStringLiteral("Outlook"), {QStringLiteral("Next year looks bright.")}}},
                           QStringLiteral("Report 2026"));
    } else if (name == QLatin1String("letter.odt")) {
        // T1 and T2 are automatic styles making their spans italic and bold; the footnote inside
        // the list item must not be read, and the text:s element must become the space in "Yours
        // truly".
        written = writeZip(path, odtEntries(QStringLiteral("<text:h text:outline-level=\"1\">Dear Friend</text:h>"
                                                           "<text:p>I write <text:span text:style-name=\"T1\">today</text:span> with <text:span text:style-name=\"T2\">news</text:span>.</text:p>"
                                                           "<text:list><text:list-item><text:p>One<text:note><text:note-body><text:p>A footnote</text:p></text:note-body></text:note></text:p></text:list-item></text:list>"
                                                           "<text:p>Yours<text:s/>truly</text:p>"),
                                            QStringLiteral("<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties fo:font-style=\"italic\"/></style:style>"
                                                           "<style:style style:name=\"T2\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/></style:style>")));
    } else if (name == QLatin1String("memo.docx")) {
        // The first heading is found by its styleId Heading1, the second through a styleId of
        // another name whose w:name is "heading 2"; the deleted run must not be read, and the run
        // with w:b w:val="0" must not count as bold.
        written = writeZip(path, docxEntries(QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>Memo</w:t></w:r></w:p>"
                                                            "<w:p><w:r><w:t xml:space=\"preserve\">Please </w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>read</w:t></w:r>"
                                                            "<w:r><w:t xml:space=\"preserve\"> this </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>now</w:t></w:r>"
                                                            "<w:del><w:r><w:delText>removed</w:delText></w:r></w:del></w:p>"
                                                            "<w:p><w:pPr><w:pStyle w:val=\"berschrift2\"/></w:pPr><w:r><w:t>Details</w:t></w:r></w:p>"
                                                            "<w:p><w:r><w:rPr><w:b w:val=\"0\"/></w:rPr><w:t>Plain end.</w:t></w:r></w:p>"),
                                             QStringLiteral("<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/></w:style>"
                                                            "<w:style w:type=\"paragraph\" w:styleId=\"berschrift2\"><w:name w:val=\"heading 2\"/></w:style>")));
    }
    return written ? path : QString();
}

} // namespace

// Every format opens into rich text with its paragraphs, headings and emphasis; bad files
// are refused with their cause.
class TestDocumentImport : public QObject
{
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void badInput_data();
    void badInput();
    void chosenEncodingWins();
    void epubChaptersAreTheBooks();
    void pdfLinesJoin_data();
    void pdfLinesJoin();
    void longPdfKeepsPageOrder();
    void laidOutPdf_data();
    void laidOutPdf();
    void scannedPages_data();
    void scannedPages();
    void cancelDuringTextRecognition();
    void converterReadsAsTheReader();
    void encryptedPdfAsksForItsPassword();
    void loaderCancels();
    void loaderReportsProgressAndResult();

private:
    // One temporary folder for every test in the class; fixtures are written into it by name, so
    // two tests writing the same name replace each other's file.
    QTemporaryDir m_dir;
};

// The chapters of a book as pandoc makes it: the documents of its reading order that
// hold text, titled from its contents; the contents page itself and its hidden landmarks
// are not read, and a document outside the main flow comes after it.
void TestDocumentImport::epubChaptersAreTheBooks()
{
    // pandocStyleEpub places the Notes section before the last chapter in the spine with
    // linear="no"; the expected titles put it at the end, after Chapter Three.
    const QString path = m_dir.filePath(QStringLiteral("pandoc.epub"));
    QVERIFY(writeZip(path, pandocStyleEpub(QStringLiteral("Tide Book"),
                                           {{QStringLiteral("Chapter One"), QStringLiteral("<p>The sea went out.</p>")},
                                            {QStringLiteral("Chapter Two"), QStringLiteral("<p>The sand lay bare.</p>")},
                                            {QStringLiteral("Chapter Three"), QStringLiteral("<p>The sea came back.</p>")}},
                                           QStringLiteral("<p>A note on tides.</p>"))));
    ImportProgress progress;
    const DocumentImport import = DocumentImport::run(path, ImportOptions(), progress);
    // The first title is empty, for the title page, and no entry stands for the contents page.
    QCOMPARE(import.document.chapterTitles,
             (QStringList{QString(), QStringLiteral("Chapter One"), QStringLiteral("Chapter Two"), QStringLiteral("Chapter Three"),
                          QStringLiteral("Notes")}));
    SealedTextDocument document;
    import.document.fill(document);
    // "Tide Book" and "A. Writer" come from the generated title page; nothing of the contents page
    // or its landmarks is read.
    QCOMPARE(seen(document).paragraphs,
             (QStringList{QStringLiteral("Tide Book"), QStringLiteral("A. Writer"), QStringLiteral("Chapter One"),
                          QStringLiteral("The sea went out."), QStringLiteral("Chapter Two"), QStringLiteral("The sand lay bare."),
                          QStringLiteral("Chapter Three"), QStringLiteral("The sea came back."), QStringLiteral("Notes"),
                          QStringLiteral("A note on tides.")}));
}

// Each row gives the expected format, title, prefix of the joined text, headings, paragraph count,
// italic and bold fragments and chapter titles; plain text takes its title from the file's base
// name.
void TestDocumentImport::formats_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<DocumentFormat>("format");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstWords");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<QStringList>("italic");
    QTest::addColumn<QStringList>("bold");
    QTest::addColumn<QStringList>("chapters");

    const QStringList none;
    QTest::newRow("UTF-8 text") << "utf8.txt" << DocumentFormat::PlainText << "utf8" << "Hello wörld. Second line." << none << 3 << none << none << none;
    QTest::newRow("Windows-1251 text") << "cyrillic.txt" << DocumentFormat::PlainText << "cyrillic" << "Привет! Это обычный" << none << 1 << none << none << none;
    QTest::newRow("Shift-JIS text") << "japanese.txt" << DocumentFormat::PlainText << "japanese" << "こんにちは。これは日本語" << none << 1 << none << none << none;
    QTest::newRow("UTF-16 with BOM") << "utf16.txt" << DocumentFormat::PlainText << "utf16" << "Wide text. Line two." << none << 2 << none << none << none;
    QTest::newRow("UTF-32 with BOM") << "utf32.txt" << DocumentFormat::PlainText << "utf32" << "Very wide." << none << 1 << none << none << none;
    // Three paragraphs: the heading and the two body paragraphs; the <title> becomes the document
    // title and is not a paragraph.
    QTest::newRow("HTML") << "page.html" << DocumentFormat::Html << "Evening News" << "Café opens A new café"
                          << QStringList{"Café opens"} << 3 << QStringList{"new"} << QStringList{"tea"} << none;
    QTest::newRow("HTML named .txt") << "saved-page.txt" << DocumentFormat::Html << "Evening News" << "Café opens A new café"
                                     << QStringList{"Café opens"} << 3 << QStringList{"new"} << QStringList{"tea"} << none;
    QTest::newRow("Markdown") << "notes.md" << DocumentFormat::Markdown << "notes" << "Notes Some quiet words."
                              << QStringList{"Notes", "Later"} << 4 << QStringList{"quiet"} << QStringList{"loud"} << none;
    const QStringList chapters{"The Harbour", "The Storm"};
    // Five paragraphs: each chapter's heading, the first chapter's two paragraphs and the second's
    // one; the picture adds none.
    QTest::newRow("EPUB 3") << "book.epub" << DocumentFormat::Epub << "Sea Tales" << "The Harbour Boats came in at dawn."
                            << chapters << 5 << QStringList{"dawn"} << none << chapters;
    QTest::newRow("EPUB 2") << "book2.epub" << DocumentFormat::Epub << "Sea Tales" << "The Harbour Boats came in at dawn."
                            << chapters << 5 << QStringList{"dawn"} << none << chapters;
    QTest::newRow("EPUB named .bin") << "book.bin" << DocumentFormat::Epub << "Sea Tales" << "The Harbour Boats came in at dawn."
                                     << chapters << 5 << QStringList{"dawn"} << none << chapters;
    QTest::newRow("EPUB with obfuscated fonts") << "fonts.epub" << DocumentFormat::Epub << "Sea Tales" << "The Harbour Boats came in at dawn."
                                                << chapters << 5 << QStringList{"dawn"} << none << chapters;
    // Five again: two headings, two paragraphs under the first and one under the second.
    QTest::newRow("PDF") << "report.pdf" << DocumentFormat::Pdf << "Report 2026" << "Annual Report Sales rose this year"
                         << QStringList{"Annual Report", "Outlook"} << 5 << none << none << none;
    // The heading, the paragraph holding today and news, the list item "One" and "Yours truly";
    // the footnote is not among them.
    QTest::newRow("ODT") << "letter.odt" << DocumentFormat::Odt << "Dear Friend" << "Dear Friend I write today with news."
                         << QStringList{"Dear Friend"} << 4 << QStringList{"today"} << QStringList{"news"} << none;
    QTest::newRow("DOCX") << "memo.docx" << DocumentFormat::Docx << "Memo" << "Memo Please read this now"
                          << QStringList{"Memo", "Details"} << 4 << QStringList{"read"} << QStringList{"now"} << none;
}

void TestDocumentImport::formats()
{
    QFETCH(QString, fixture);
    QFETCH(DocumentFormat, format);
    QFETCH(QString, title);
    QFETCH(QString, firstWords);
    QFETCH(QStringList, headings);
    QFETCH(int, paragraphs);
    QFETCH(QStringList, italic);
    QFETCH(QStringList, bold);
    QFETCH(QStringList, chapters);

    // Each row writes its fixture afresh into the shared folder before importing it.
    const QString path = makeFixture(fixture, m_dir);
    QVERIFY(!path.isEmpty());
    ImportProgress progress;
    const DocumentImport import = DocumentImport::run(path, ImportOptions(), progress);
    QCOMPARE(import.format, format);
    QCOMPARE(import.document.title, title);
    QCOMPARE(import.document.chapterTitles, chapters);
    SealedTextDocument document;
    import.document.fill(document);
    const Seen text = seen(document);
    // Compares only the start of the joined text; on a mismatch the message lists every paragraph,
    // separated by "|".
    QVERIFY2(text.paragraphs.join(QLatin1Char(' ')).startsWith(firstWords), qPrintable(text.paragraphs.join(QLatin1Char('|'))));
    QCOMPARE(text.headings, headings);
    QCOMPARE(text.paragraphs.size(), paragraphs);
    QCOMPARE(text.italic, italic);
    QCOMPARE(text.bold, bold);
    // Pictures, scripts, notes and deleted text are not read out.
    for (const char *unread : {"pier", "photo", "picture", "not read", "footnote", "removed"})
        QVERIFY2(!text.paragraphs.join(QLatin1Char(' ')).contains(QLatin1String(unread), Qt::CaseInsensitive), unread);
}

void TestDocumentImport::badInput_data()
{
    // Each row is a path and a fragment that the thrown message has to contain.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error");

    // Both helpers return an empty path when writing fails, which badInput rejects before
    // importing.
    const auto fixture = [this](const QString &name, const QByteArray &bytes) {
        const QString path = m_dir.filePath(name);
        return writeFile(path, bytes) ? path : QString();
    };
    const auto zipped = [this](const QString &name, const Entries &entries) {
        const QString path = m_dir.filePath(name);
        return writeZip(path, entries) ? path : QString();
    };
    // book holds the raw bytes of a valid EPUB, which the next rows damage in different ways.
    QFile goodBook(makeFixture(QStringLiteral("book.epub"), m_dir));
    QVERIFY(goodBook.open(QIODevice::ReadOnly));
    const QByteArray book = goodBook.readAll();

    // XOR-ing every seventh byte from offset 200 up to 200 bytes before the end leaves the first
    // and last 200 bytes as they were; the message is only expected to name the file.
    QByteArray corrupt = book;
    for (qsizetype at = 200; at < corrupt.size() - 200; at += 7)
        corrupt[at] = char(corrupt[at] ^ 0x5a);
    QTest::newRow("corrupt zip") << fixture("corrupt.epub", corrupt) << "corrupt.epub";
    QByteArray damaged = book;
    // Bytes 30 to 59 past the first place the chapter's name appears in the raw zip are flipped,
    // and the expected message names chapter1.xhtml as damaged.
    const qsizetype chapter = damaged.indexOf("OEBPS/text/chapter1.xhtml");
    QVERIFY(chapter > 0);
    for (qsizetype at = chapter + 30; at < chapter + 60; ++at)
        damaged[at] = char(damaged[at] ^ 0x5a);
    QTest::newRow("damaged chapter") << fixture("damaged.epub", damaged) << "chapter1.xhtml is damaged";
    // Keeping the first half drops the end of the file, where a zip keeps its central directory.
    QTest::newRow("truncated zip") << fixture("truncated.epub", book.left(book.size() / 2)) << "it is not a readable zip file";

    // Unlike fonts.epub, this encryption entry applies a cipher to a chapter, which must be
    // refused as DRM.
    Entries drm = epubEntries(QStringLiteral("Locked"), bookChapters());
    drm.append({QStringLiteral("META-INF/encryption.xml"),
                QByteArray("<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\">"
                           "<enc:EncryptedData><enc:EncryptionMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#aes128-cbc\"/>"
                           "<enc:CipherData><enc:CipherReference URI=\"OEBPS/text/chapter1.xhtml\"/></enc:CipherData></enc:EncryptedData></encryption>")});
    QTest::newRow("DRM EPUB") << zipped("drm.epub", drm) << "This book is protected (DRM) and cannot be read";

    Entries missing = epubEntries(QStringLiteral("Gap"), bookChapters());
    // Removing the second chapter's entry leaves the spine naming a file that the zip does not
    // hold.
    missing.removeIf([](const auto &entry) { return entry.first.endsWith(QLatin1String("chapter2.xhtml")); });
    QTest::newRow("spine file missing") << zipped("gap.epub", missing) << "OEBPS/text/chapter2.xhtml, which is missing from it";

    // A directory that promises more than the limit, as a zip bomb's does.
    Entries huge = docxEntries(QStringLiteral("<w:p><w:r><w:t>x</w:t></w:r></w:p>"));
    // A megabyte of zeros packs small, and setStatedSize then claims UncompressedLimit + 1 in both
    // of its headers, so the refusal can come from the stated sizes alone.
    huge.append({QStringLiteral("word/padding.bin"), QByteArray(1024 * 1024, '\0')});
    const QString bombPath = zipped("bomb.docx", huge);
    QFile bomb(bombPath);
    QVERIFY(bomb.open(QIODevice::ReadWrite));
    QByteArray bombBytes = bomb.readAll();
    QVERIFY(setStatedSize(bombBytes, "word/padding.bin", quint32(ZipArchive::UncompressedLimit + 1)));
    // The patched bytes have the same length, so writing them from offset 0 replaces the file's
    // content exactly.
    bomb.seek(0);
    bomb.write(bombBytes);
    bomb.close();
    QTest::newRow("zip bomb by its directory") << bombPath << "it would unpack to more than 256 MB";

    // One whose document understates its size and inflates past it.
    const QString padding = QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>").arg(QString(4 * 1024 * 1024, QLatin1Char('z')));
    const QString liarPath = zipped("liar.docx", docxEntries(padding));
    QFile liarFile(liarPath);
    QVERIFY(liarFile.open(QIODevice::ReadWrite));
    QByteArray liarBytes = liarFile.readAll();
    QVERIFY(setStatedSize(liarBytes, "word/document.xml", 100));
    liarFile.seek(0);
    liarFile.write(liarBytes);
    liarFile.close();
    QTest::newRow("zip bomb by inflating") << liarPath << "word/document.xml unpacks to more than its stated size";

    QTest::newRow("zip without a document") << zipped("photos.zip", {{QStringLiteral("a.txt"), QByteArray("x")}}) << "holding no book or document";
    // mid(0, 2) keeps only the first two entries, which drops content.xml, as the message expects.
    QTest::newRow("ODT without content") << zipped("empty.odt", odtEntries(QString()).mid(0, 2)) << "content.xml is missing from it";
    // The paragraph stops inside its run, so the XML never closes.
    QTest::newRow("damaged DOCX") << zipped("damaged.docx", docxEntries(QStringLiteral("<w:p><w:r><w:t>cut"))) << "its text is damaged";
    QTest::newRow("0-byte file") << fixture("empty.txt", QByteArray()) << "the file is empty";
    QTest::newRow("directory") << m_dir.path() << "it is a folder, not a file";
    QTest::newRow("endless device") << "/dev/zero" << "it is not a regular file";
    // Never written, so the system's own message for a missing file is expected.
    QTest::newRow("vanished file") << m_dir.filePath(QStringLiteral("gone.epub")) << "No such file or directory";
    // Sixteen bytes that begin like a picture, under a .txt name, so detection by content finds a
    // picture that cannot be read.
    QTest::newRow("damaged picture") << fixture("photo.txt", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)) << "photo.txt: it is not a readable picture";
    QTest::newRow("not a PDF after all") << fixture("fake.pdf", QByteArray("%PDF-1.4\nnothing here")) << "not a readable PDF file";

    const QString scanned = m_dir.filePath(QStringLiteral("scanned.pdf"));
    {
        // The block ends the painter and then the writer, in reverse order of construction, so the
        // PDF is finished on disk before the row uses it; it holds one grey picture and no text.
        QPdfWriter writer(scanned);
        QPainter painter(&writer);
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::darkGray);
        painter.drawImage(QPointF(100, 100), picture);
    }
    QTest::newRow("PDF of images") << scanned << "This PDF has no text to read (it is made of images)";
}

void TestDocumentImport::badInput()
{
    QFETCH(QString, path);
    QFETCH(QString, error);
    QVERIFY(!path.isEmpty());
    ImportProgress progress;
    // errorOf runs the import and gives back the message of what it threw; the row passes when the
    // expected fragment appears anywhere in it.
    const QString message = errorOf([&] { DocumentImport::run(path, ImportOptions(), progress); });
    QVERIFY2(message.contains(error), qPrintable(message));
}

void TestDocumentImport::chosenEncodingWins()
{
    const QString path = m_dir.filePath(QStringLiteral("koi8.txt"));
    // The KOI8-R bytes are imported with the encoding given explicitly, and the text must come
    // back exactly as written.
    QVERIFY(writeFile(path, encoded(Russian, "KOI8-R")));
    ImportOptions options;
    options.encoding = "KOI8-R";
    ImportProgress progress;
    QCOMPARE(DocumentImport::run(path, options, progress).document.text, Russian);
    // An unknown encoding name must be refused with a message that repeats the name.
    options.encoding = "no-such-encoding";
    QVERIFY(errorOf([&] { DocumentImport::run(path, options, progress); }).contains(QLatin1String("no-such-encoding")));
}

// Lines of one paragraph join with a space; a word the PDF hyphenated at a line's end is
// whole again, a hyphen that belongs to the words stays.
void TestDocumentImport::pdfLinesJoin_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("paragraph");
    QTest::newRow("lines") << QStringList{"The tide came in", "over the sand."} << "The tide came in over the sand.";
    QTest::newRow("hyphenated word") << QStringList{"It was an extra-", "ordinary night."} << "It was an extraordinary night.";
    // A capital letter after the break keeps both the hyphen and the space.
    QTest::newRow("hyphen before a name") << QStringList{"The north-", "East wind."} << "The north- East wind.";
}

void TestDocumentImport::pdfLinesJoin()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, paragraph);
    const QString path = m_dir.filePath(QStringLiteral("lines.pdf"));
    // The lines are set as one paragraph on one page, so the reading must be exactly one
    // paragraph.
    QVERIFY(writePdfLines(path, lines));
    ImportProgress progress;
    SealedTextDocument document;
    DocumentImport::run(path, ImportOptions(), progress).document.fill(document);
    QCOMPARE(seen(document).paragraphs, QStringList{paragraph});
}

void TestDocumentImport::longPdfKeepsPageOrder()
{
    QList<PdfPage> pages;
    QStringList headings;
    // Ninety pages, each a "Page n" heading over one paragraph, give 180 paragraphs with the
    // headings in page order.
    for (int page = 1; page <= 90; ++page) {
        headings << QStringLiteral("Page %1").arg(page);
        pages.append({headings.last(), {QStringLiteral("Text of page %1.").arg(page)}});
    }
    const QString path = m_dir.filePath(QStringLiteral("long.pdf"));
    QVERIFY(writePdf(path, pages));
    ImportProgress progress;
    SealedTextDocument document;
    DocumentImport::run(path, ImportOptions(), progress).document.fill(document);
    const Seen text = seen(document);
    QCOMPARE(text.headings, headings);
    QCOMPARE(text.paragraphs.size(), 180);
    QCOMPARE(text.paragraphs.last(), QStringLiteral("Text of page 90."));
}

// Pages read as a person reads them: their furniture left out, footnotes after the
// paragraph that cites them, sentences across pages whole, columns one after the other.
void TestDocumentImport::laidOutPdf_data()
{
    QTest::addColumn<QList<LaidOutPage>>("pages");
    QTest::addColumn<FootnoteReading>("footnotes");
    QTest::addColumn<QStringList>("paragraphs");
    // The same twelve-page book is read twice, once with each footnote after the paragraph citing
    // it and once without footnotes.
    QTest::newRow("book") << typesetBook(12) << FootnoteReading::AfterParagraph << typesetBookText(12, true);
    QTest::newRow("book, footnotes skipped") << typesetBook(12) << FootnoteReading::Skip << typesetBookText(12, false);
    QTest::newRow("two columns") << paper() << FootnoteReading::AfterParagraph << paperText();
    QTest::newRow("title and author over a heading") << titlePage() << FootnoteReading::AfterParagraph
                                                     << QStringList{QStringLiteral("The Quiet Harbour"), QStringLiteral("Anna Morgan"),
                                                                    QStringLiteral("1. The Boats"), LeftColumn.join(QLatin1Char(' '))};
    // The poem is rebuilt here as numberedLines() builds it, so its expected single paragraph is
    // its six lines joined by spaces.
    QStringList poem;
    for (int line = 1; line <= 6; ++line)
        poem << QStringLiteral("The tide comes in and the tide goes out, line %1 of the song").arg(line);
    // Each cell a paragraph of its own, row by row.
    QTest::newRow("table") << tideTable() << FootnoteReading::AfterParagraph
                           << QStringList{BeforeTable} + TideTable + QStringList{AfterTable};
    QTest::newRow("numbered lines") << numberedLines() << FootnoteReading::AfterParagraph << QStringList{poem.join(QLatin1Char(' '))};
}

void TestDocumentImport::laidOutPdf()
{
    QFETCH(QList<LaidOutPage>, pages);
    QFETCH(FootnoteReading, footnotes);
    QFETCH(QStringList, paragraphs);
    const QString path = m_dir.filePath(QStringLiteral("laidout.pdf"));
    // Every row writes the same file name, replacing the previous row's PDF.
    QVERIFY(writeLaidOutPdf(path, pages));
    ImportOptions options;
    // Only the footnote option changes between rows; all other options keep their defaults.
    options.footnotes = footnotes;
    ImportProgress progress;
    SealedTextDocument document;
    DocumentImport::run(path, options, progress).document.fill(document);
    QCOMPARE(seen(document).paragraphs, paragraphs);
}

// Pages without text, in a PDF or a picture, are read by text recognition, within 2 % of
// their words; the text pages of a PDF that also has scanned ones are read as text.
void TestDocumentImport::scannedPages_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    // exactly lists paragraphs that must open the reading word for word; it is empty for pages
    // that are read only by recognition.
    QTest::addColumn<QStringList>("exactly");

    const QString scan = m_dir.filePath(QStringLiteral("scan.pdf"));
    QVERIFY(writeLaidOutPdf(scan, {scanned()}));
    const QString joined = ScannedText.join(QLatin1Char(' '));
    QTest::newRow("scanned PDF") << scan << joined << QStringList();
    const QString picture = m_dir.filePath(QStringLiteral("scan.png"));
    // The same page rendered at 300 dpi is saved as PNG and as TIFF, QImage picking the format
    // from the extension.
    QVERIFY(scannedPage(scanned(), 300).save(picture));
    QTest::newRow("PNG picture") << picture << joined << QStringList();
    const QString tiff = m_dir.filePath(QStringLiteral("scan.tif"));
    QVERIFY(scannedPage(scanned(), 300).save(tiff));
    QTest::newRow("TIFF picture") << tiff << joined << QStringList();
    const QString mixed = m_dir.filePath(QStringLiteral("mixed.pdf"));
    // The paper's text page comes first and a scanned page second, so the first is read exactly as
    // text and the second by recognition.
    QVERIFY(writeLaidOutPdf(mixed, paper() + QList<LaidOutPage>{scanned()}));
    QTest::newRow("mixed PDF") << mixed << (paperText() + ScannedText).join(QLatin1Char(' ')) << paperText();
}

void TestDocumentImport::scannedPages()
{
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(QStringList, exactly);
    ImportProgress progress;
    SealedTextDocument document;
    DocumentImport::run(path, ImportOptions(), progress).document.fill(document);
    const QStringList paragraphs = seen(document).paragraphs;
    // The rate is taken over the expected words: ScannedText has 39, so 2 % allows none wrong, as
    // one wrong word is already about 2.6 %.
    const double errors = wordErrorRate(text, paragraphs.join(QLatin1Char(' ')));
    QVERIFY2(errors <= 0.02, qPrintable(QStringLiteral("%1 % of the words wrong in: %2").arg(errors * 100).arg(paragraphs.join(QLatin1Char('|')))));
    // Compares the first exactly.size() paragraphs with exactly; where exactly is empty, two empty
    // lists compare equal.
    QCOMPARE(paragraphs.mid(0, exactly.size()), exactly);
}

void TestDocumentImport::cancelDuringTextRecognition()
{
    const QString path = m_dir.filePath(QStringLiteral("scans.pdf"));
    // Two scanned pages, so recognition runs long enough to be cancelled part way.
    QVERIFY(writeLaidOutPdf(path, {scanned(), scanned()}));
    DocumentLoader loader;
    QSignalSpy progress(&loader, &DocumentLoader::progressChanged);
    QSignalSpy finished(&loader, &DocumentLoader::finished);
    QVERIFY(loader.open(path));
    // Under way in the first page's recognition, after Tesseract has loaded its language.
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().first().toInt() > 0, 60000);
    // Cancels only once progress is above zero, which the wait above allows up to 60 seconds to
    // reach.
    loader.cancel();
    QVERIFY(finished.wait());
    QCOMPARE(finished.first().first().value<DocumentLoader::Result>().outcome, DocumentLoader::Result::Outcome::Canceled);
    // Progress below 50 shows the load stopped before it reported half its work, instead of
    // running through the second page.
    QVERIFY(progress.last().first().toInt() < 50);
}

// lectern-export imports as the reader does: what it speaks, seen in its subtitles, is the
// book's text without its furniture, here without its footnotes as asked.
void TestDocumentImport::converterReadsAsTheReader()
{
    // A four-page book whose name holds a space, so each path must reach the exporter as one
    // argument.
    const QString path = m_dir.filePath(QStringLiteral("short book.pdf"));
    QVERIFY(writeLaidOutPdf(path, typesetBook(4)));
    const QString output = m_dir.filePath(QStringLiteral("short book.wav"));
    QProcess converter;
    // "--" ends the options, so the path after it is taken as the input; "--footnotes skip"
    // matches typesetBookText(4, false) below.
    converter.start(TestEnvironment::binDir() + QStringLiteral("lectern-export"),
                    {QStringLiteral("--format"), QStringLiteral("wav"), QStringLiteral("--subtitles"), QStringLiteral("srt"),
                     QStringLiteral("--footnotes"), QStringLiteral("skip"), QStringLiteral("-o"), output, QStringLiteral("--"), path});
    QVERIFY(converter.waitForFinished(120000));
    QVERIFY2(converter.exitCode() == 0, converter.readAllStandardError().constData());
    // The subtitles are expected beside the audio, with the same base name and .srt.
    QFile subtitles(m_dir.filePath(QStringLiteral("short book.srt")));
    QVERIFY(subtitles.open(QIODevice::ReadOnly));
    QStringList spoken;
    // Drops cue numbers and timing lines; what remains, blank separators included, is joined and
    // simplified so that only the spoken words are compared.
    static const QRegularExpression cueNumberOrTime(QStringLiteral("^(\\d+|.*-->.*)$"));
    for (const QString &line : QString::fromUtf8(subtitles.readAll()).split(QLatin1Char('\n'))) {
        if (!cueNumberOrTime.match(line.trimmed()).hasMatch())
            spoken << line.trimmed();
    }
    QCOMPARE(spoken.join(QLatin1Char(' ')).simplified(), typesetBookText(4, false).join(QLatin1Char(' ')));
}

void TestDocumentImport::encryptedPdfAsksForItsPassword()
{
    const QString plain = makeFixture(QStringLiteral("report.pdf"), m_dir);
    const QString locked = m_dir.filePath(QStringLiteral("locked.pdf"));
    QProcess qpdf;
    // qpdf's --encrypt takes the user password, the owner password and the key length, so "secret"
    // is what opens the file for reading.
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QStringLiteral("secret"), QStringLiteral("owner"), QStringLiteral("256"),
                                        QStringLiteral("--"), plain, locked});
    QVERIFY2(qpdf.waitForFinished() && qpdf.exitCode() == 0, "qpdf (scripts/install-deps.sh installs it) could not encrypt the PDF");

    // Returns 0 when the import succeeds, 1 when a password is asked for and none was wrong, 2
    // when the given one is rejected; any other exception leaves the lambda and fails the test.
    const auto tryPassword = [&](const QString &password) -> int {
        ImportOptions options;
        options.password = password;
        ImportProgress progress;
        try {
            DocumentImport::run(locked, options, progress);
            return 0;
        } catch (const PasswordNeeded &needed) {
            return needed.wrongPassword() ? 2 : 1;
        }
    };
    QCOMPARE(tryPassword(QString()), 1);
    QCOMPARE(tryPassword(QStringLiteral("guess")), 2);
    QCOMPARE(tryPassword(QStringLiteral("secret")), 0);
}

void TestDocumentImport::loaderCancels()
{
    QList<Chapter> chapters;
    // 400 chapters of 400 repetitions of a 22-character sentence, about 8,800 characters each and
    // 3.5 million in all, keep the load going long enough to cancel it.
    for (int i = 0; i < 400; ++i)
        chapters.append({QStringLiteral("Part %1").arg(i), QStringLiteral("<p>%1</p>").arg(QString(QStringLiteral("Words and more words. ")).repeated(400))});
    const QString path = m_dir.filePath(QStringLiteral("long.epub"));
    QVERIFY(writeZip(path, epubEntries(QStringLiteral("Long"), chapters)));

    DocumentLoader loader;
    QSignalSpy finished(&loader, &DocumentLoader::finished);
    QVERIFY(loader.open(path));
    // The refused second open must leave the first load running, which is then cancelled.
    QVERIFY(!loader.open(path)); // one at a time
    loader.cancel();
    QVERIFY(finished.wait());
    const auto result = finished.first().first().value<DocumentLoader::Result>();
    QCOMPARE(result.outcome, DocumentLoader::Result::Outcome::Canceled);
    // Once finished has been emitted, the loader reports itself idle again.
    QVERIFY(!loader.isLoading());
}

void TestDocumentImport::loaderReportsProgressAndResult()
{
    const QString path = makeFixture(QStringLiteral("book.epub"), m_dir);
    DocumentLoader loader;
    QSignalSpy progress(&loader, &DocumentLoader::progressChanged);
    QSignalSpy finished(&loader, &DocumentLoader::finished);
    QVERIFY(loader.open(path));
    QVERIFY(finished.wait());
    const auto result = finished.first().first().value<DocumentLoader::Result>();
    QCOMPARE(result.outcome, DocumentLoader::Result::Outcome::Loaded);
    // The first chapter's heading opens the text.
    QVERIFY(result.text->toPlainText().startsWith(QLatin1String("The Harbour")));
    // Whatever thread did the import, the resulting document must belong to the loader's thread.
    QCOMPARE(result.text->thread(), loader.thread());
    QVERIFY(!progress.isEmpty());
    // A completed load ends with progress at 100.
    QCOMPARE(progress.last().first().toInt(), 100);
}

LECTERN_TEST_MAIN(TestDocumentImport, NeedsNothing)

#include "tst_documentimport.moc"
