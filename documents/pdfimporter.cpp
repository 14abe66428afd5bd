#include "pdfimporter.h"

#include "importprogress.h"
#include "laidouttext.h"
#include "lecternerror.h"
#include "ocrengine.h"
#include "passwordneeded.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <optional>
#include <vector>
#include <poppler-qt6.h>

namespace {

// A document shorter than two parts of this many pages is read on one thread.
constexpr int PagesPerPart = 20;
// Each page is this many steps of the import's progress, for a scanned page's to show.
constexpr qint64 PageSteps = 100;
// A scanned page is rendered at no more pixels than this (a poster's page at 300 dpi would
// take gigabytes); a larger one at a lower resolution.
constexpr double MaximumPixels = 64e6;
// Whether a page is blank is seen at this resolution, in dots per inch, where rendering it
// takes little time: a book's empty pages are not worth reading closely.
constexpr double GlanceDpi = 10;
// Lighter grey levels are the paper's.
constexpr int PaperGrey = 240;
// A word in a type smaller than this share of its line's, standing above its foot, is raised.
constexpr double RaisedScale = 0.8;

struct Word
{
    QString text;
    QList<QRectF> characters;
    bool spaceAfter = false;
};

bool isMark(QChar c)
{
    static const QString marks = QStringLiteral("*†‡§");
    return c.isDigit() || marks.contains(c);
}

// The line of `words`. Marks in a smaller type standing above the line's foot are raised,
// and the line's box is its text's, without them.
TextLine lineOf(const QList<Word> &words)
{
    double height = 0;
    double foot = 0;
    for (const Word &word : words) {
        for (const QRectF &box : word.characters) {
            height = qMax(height, box.height());
            foot = qMax(foot, box.bottom());
        }
    }
    TextLine line;
    QRectF marks;
    for (const Word &word : words) {
        for (qsizetype index = 0; index < word.text.size(); ++index) {
            const QRectF box = word.characters.value(index);
            const bool raised = isMark(word.text.at(index)) && box.height() < height * RaisedScale
                                && box.bottom() < foot - height * (1 - RaisedScale) / 2;
            if (raised && !line.raised.isEmpty() && line.raised.last().at + line.raised.last().length == line.text.size())
                ++line.raised.last().length;
            else if (raised)
                line.raised.append({line.text.size(), 1});
            QRectF &into = raised ? marks : line.box;
            into = into.isNull() ? box : into.united(box);
            line.text += word.text.at(index);
        }
        if (word.spaceAfter)
            line.text += QLatin1Char(' ');
    }
    if (line.box.isNull())
        line.box = marks;
    while (line.text.endsWith(QLatin1Char(' ')))
        line.text.chop(1);
    return line;
}

// The page's lines as its text layer holds them: Poppler links the words of a line.
PageText textLayer(const Poppler::Page &page)
{
    PageText text;
    text.size = page.pageSizeF();
    QList<Word> words;
    for (const std::unique_ptr<Poppler::TextBox> &box : page.textList()) {
        Word word{box->text(), {}, box->hasSpaceAfter()};
        for (qsizetype index = 0; index < word.text.size(); ++index)
            word.characters.append(box->charBoundingBox(int(index)));
        words.append(std::move(word));
        if (!box->nextWord()) {
            TextLine line = lineOf(words);
            if (!line.text.trimmed().isEmpty())
                text.lines.append(std::move(line));
            words.clear();
        }
    }
    return text;
}

// Whether a text layer holds words to read, not nothing or characters without meaning
// (a scan's page with a few stray marks, a font without its character map).
bool readable(const PageText &page)
{
    qsizetype letters = 0;
    qsizetype odd = 0;
    for (const TextLine &line : page.lines) {
        for (QChar c : line.text) {
            if (c.isLetter())
                ++letters;
            else if (c == QChar::ReplacementCharacter || c.category() == QChar::Other_PrivateUse || c.category() == QChar::Other_Control)
                ++odd;
        }
    }
    return letters >= 2 && odd * 4 < letters;
}

bool isBlank(const Poppler::Page &page)
{
    const QImage glance = page.renderToImage(GlanceDpi, GlanceDpi).convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < glance.height(); ++y) {
        const uchar *row = glance.constScanLine(y);
        if (std::any_of(row, row + glance.width(), [](uchar grey) { return grey < PaperGrey; }))
            return false;
    }
    return true;
}

// The page as a scanner would have seen it, and the resolution it is rendered at.
std::pair<QImage, double> scan(Poppler::Page &page)
{
    const QSizeF inches = page.pageSizeF() / 72.0;
    const double pixelsAtDpi = inches.width() * inches.height() * OcrEngine::Dpi * OcrEngine::Dpi;
    const double dpi = pixelsAtDpi > MaximumPixels ? OcrEngine::Dpi * std::sqrt(MaximumPixels / pixelsAtDpi) : OcrEngine::Dpi;
    return {page.renderToImage(dpi, dpi), dpi};
}

std::unique_ptr<Poppler::Document> openDocument(const QString &fileName, const QString &password)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(fileName);
    const QString name = QDir::toNativeSeparators(fileName);
    if (!document)
        throw LecternError(QStringLiteral("Cannot open %1: it is not a readable PDF file").arg(name));
    if (document->isLocked()) {
        if (password.isEmpty())
            throw PasswordNeeded(QStringLiteral("%1 is protected by a password.").arg(name), false);
        // Either password opens the file for reading; unlock() is true when it fails.
        if (document->unlock(password.toUtf8(), password.toUtf8()))
            throw PasswordNeeded(QStringLiteral("The password for %1 is wrong.").arg(name), true);
    }
    return document;
}

struct ReadPage
{
    PageText text;
    bool scanned = false;
};

} // namespace

ImportedDocument PdfImporter::import(const QString &fileName, const ImportOptions &options, ImportProgress &progress) const
{
    const std::unique_ptr<Poppler::Document> pdf = openDocument(fileName, options.password);
    const int pages = pdf->numPages();
    // Finding a page's words, or recognising a scanned one's, is most of the work: the
    // pages are shared out among the processor's cores, each with a document of its own,
    // as Poppler's are not to be shared between threads.
    const int parts = qBound(1, pages / PagesPerPart, QThread::idealThreadCount());
    const QString language = OcrEngine::languageOf(QLocale());
    std::atomic<qint64> stepsDone = 0;
    const qint64 steps = qint64(pages) * PageSteps;
    const auto readPart = [&](Poppler::Document &document, int part) {
        QList<ReadPage> read;
        std::optional<OcrEngine> ocr;
        for (int index = pages * part / parts; index < pages * (part + 1) / parts; ++index) {
            ReadPage page;
            if (const std::unique_ptr<Poppler::Page> pdfPage = document.page(index)) {
                page.text = textLayer(*pdfPage);
                if (!readable(page.text)) {
                    page.text.lines.clear();
                    page.scanned = !isBlank(*pdfPage);
                }
                if (page.scanned) {
                    if (!ocr)
                        ocr.emplace(language);
                    const auto [image, dpi] = scan(*pdfPage);
                    page.text = ocr->read(image, dpi, progress, stepsDone, PageSteps, steps);
                }
            }
            read.append(std::move(page));
            progress.step(stepsDone += PageSteps, steps);
        }
        return read;
    };
    std::vector<std::future<QList<ReadPage>>> others;
    for (int part = 1; part < parts; ++part) {
        others.push_back(std::async(std::launch::async, [&, part] {
            return readPart(*openDocument(fileName, options.password), part);
        }));
    }
    QList<ReadPage> read = readPart(*pdf, 0);
    for (std::future<QList<ReadPage>> &other : others)
        read += other.get();
    QList<PageText> texts;
    QList<bool> scanned;
    for (ReadPage &page : read) {
        texts.append(std::move(page.text));
        scanned.append(page.scanned);
    }
    LaidOutText::setBodyHeights(texts, scanned);
    ImportedDocument document;
    document.markup = ImportedDocument::Markup::Html;
    document.text = LaidOutText::toHtml(texts, options.footnotes);
    if (document.text.isEmpty())
        throw LecternError(QStringLiteral("This PDF has no text to read (it is made of images)"));
    document.title = pdf->info(QStringLiteral("Title")).simplified();
    if (document.title.isEmpty())
        document.title = QFileInfo(fileName).completeBaseName();
    return document;
}
