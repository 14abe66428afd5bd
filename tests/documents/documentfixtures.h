#pragma once

#include <QByteArray>
#include <QList>
#include <QImage>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QStringList>

// Small documents of every format, written by the tests and benchmarks themselves.
namespace DocumentFixtures {

using Entries = QList<QPair<QString, QByteArray>>;

// A zip file of `entries` in order, deflated, except a first "mimetype" which is stored.
bool writeZip(const QString &path, const Entries &entries);

struct Chapter
{
    QString title;
    QString bodyXhtml; // what goes inside <body>
};

enum class TableOfContents { Navigation, Ncx };

// The entries of an EPUB book; change them to spoil it.
Entries epubEntries(const QString &title, const QList<Chapter> &chapters, TableOfContents toc = TableOfContents::Navigation);
// A book as pandoc makes one: a title page, its contents page (the navigation document,
// with a hidden landmarks list) in the reading order, then `chapters`, each a section
// under its <h1>; `notes` (titled "Notes") stands in the spine before the last chapter
// with linear="no". Empty `notes` leaves it out.
Entries pandocStyleEpub(const QString &title, const QList<Chapter> &chapters, const QString &notes = QString());
// An ODT whose <office:text> holds `bodyXml` (namespace prefixes text:, style:, fo:),
// with `automaticStyles` inside <office:automatic-styles>.
Entries odtEntries(const QString &bodyXml, const QString &automaticStyles = QString());
// A DOCX whose <w:body> holds `bodyXml`, with `stylesXml` inside <w:styles>.
Entries docxEntries(const QString &bodyXml, const QString &stylesXml = QString());

struct PdfPage
{
    QString heading; // in a larger type; none when empty
    QStringList paragraphs;
};
// A PDF printed by QPdfWriter, one page each; false when it could not be written.
bool writePdf(const QString &path, const QList<PdfPage> &pages, const QString &title = QString());

// A one-page PDF of `lines` drawn one under the other in one type, as a typeset paragraph is.
bool writePdfLines(const QString &path, const QStringList &lines);

// Text placed on a page as a typesetter places it: `html` laid out in `area` (points from the
// page's top left corner) in DejaVu Serif of `pointSize`.
struct PdfBlock
{
    QRectF area;
    QString html;
    double pointSize = 11;
};
struct LaidOutPage
{
    QList<PdfBlock> blocks;
    bool scanned = false; // only a 300 dpi picture of the page goes into the PDF, no text
};
// `text` as a paragraph with a line's space after it, as a book sets paragraphs apart.
QString spacedParagraph(const QString &text);
// A book of `count` pages as a typesetter sets it: a running head on each page, the
// chapter's on odd pages and the book's on even ones, its number at the foot (roman on
// the first pages), a footnote cited in its second paragraph, and a sentence that runs
// from its foot on to the next page, where it ends with a name.
QList<LaidOutPage> typesetBook(int count);
// What that book reads as, a paragraph an entry: no running head, page number or footnote
// mark; each footnote after the paragraph citing it, or none; the sentences across the
// pages whole.
QStringList typesetBookText(int count, bool withFootnotes);
// An A4 PDF of `pages`; false when it could not be written.
bool writeLaidOutPdf(const QString &path, const QList<LaidOutPage> &pages);
// The page as a scanner sees it at `dpi`: black on white, in grey levels.
QImage scannedPage(const LaidOutPage &page, int dpi);

// The share of the words of `expected` that `read` gets wrong (left out, added or changed),
// case and punctuation aside: the word error rate of text recognition.
double wordErrorRate(const QString &expected, const QString &read);

} // namespace DocumentFixtures
