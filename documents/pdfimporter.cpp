#include "pdfimporter.h"

#include "importprogress.h"
#include "lecternerror.h"
#include "passwordneeded.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <future>
#include <vector>
#include <poppler-qt6.h>

namespace {

const QChar SoftHyphen(0x00AD);

// A document shorter than two parts of this many pages is read on one thread.
constexpr int PagesPerPart = 20;

struct Line
{
    QString text;
    QRectF box;
    bool startsPage = false;
};

// The page's lines in reading order: Poppler links the words of one line to each other.
void appendLines(const Poppler::Page &page, QList<Line> &lines)
{
    bool first = true;
    Line line;
    for (const std::unique_ptr<Poppler::TextBox> &word : page.textList()) {
        line.text += word->text();
        line.box = line.box.isNull() ? word->boundingBox() : line.box.united(word->boundingBox());
        if (word->hasSpaceAfter())
            line.text += QLatin1Char(' ');
        if (!word->nextWord()) {
            line.text = line.text.trimmed();
            line.startsPage = first;
            first = false;
            if (!line.text.isEmpty())
                lines.append(line);
            line = Line();
        }
    }
}

// A line in a type this much larger than most of the text is a heading.
constexpr double HeadingScale = 1.25;

// The height of the type most of the text is in: the median line height, each line counted
// once per character.
double typicalLineHeight(const QList<Line> &lines)
{
    QList<QPair<double, qsizetype>> heights;
    qsizetype characters = 0;
    for (const Line &line : lines) {
        heights.append({line.box.height(), line.text.size()});
        characters += line.text.size();
    }
    std::sort(heights.begin(), heights.end());
    qsizetype counted = 0;
    for (const auto &[height, size] : heights) {
        counted += size;
        if (counted * 2 >= characters)
            return height;
    }
    return heights.last().first;
}

// Where the PDF hyphenated a word at a line's end, the halves are joined again.
void appendLine(QString &paragraph, const QString &line)
{
    if (paragraph.isEmpty()) {
        paragraph = line;
        return;
    }
    const bool nextStartsLower = line.at(0).isLower();
    if (paragraph.endsWith(SoftHyphen)) {
        paragraph.chop(1);
    } else if (paragraph.endsWith(QLatin1Char('-')) && paragraph.size() > 1
               && paragraph.at(paragraph.size() - 2).isLetter() && nextStartsLower) {
        paragraph.chop(1);
    } else {
        paragraph += QLatin1Char(' ');
    }
    paragraph += line;
}

QString toHtml(const QList<Line> &lines)
{
    const double bodyHeight = typicalLineHeight(lines);
    QString html;
    QString paragraph;
    bool heading = false;
    const auto flush = [&] {
        if (!paragraph.isEmpty())
            html += heading ? QStringLiteral("<h2>%1</h2>\n").arg(paragraph.toHtmlEscaped())
                            : QStringLiteral("<p>%1</p>\n").arg(paragraph.toHtmlEscaped());
        paragraph.clear();
    };
    const Line *previous = nullptr;
    for (const Line &line : lines) {
        const bool lineIsHeading = line.box.height() > bodyHeight * HeadingScale;
        bool breaks = !previous || lineIsHeading != heading;
        if (previous && !breaks) {
            // A gap of more than half a line, or a line above the last (a new column or page),
            // starts a new paragraph; a page that goes on mid-sentence does not.
            const double gap = line.box.top() - previous->box.bottom();
            breaks = line.startsPage ? !line.text.at(0).isLower()
                                     : gap > previous->box.height() * 0.5 || gap < -previous->box.height();
        }
        if (breaks) {
            flush();
            heading = lineIsHeading;
        }
        appendLine(paragraph, line.text);
        previous = &line;
    }
    flush();
    return html;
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

} // namespace

ImportedDocument PdfImporter::import(const QString &fileName, const ImportOptions &options, ImportProgress &progress) const
{
    const std::unique_ptr<Poppler::Document> pdf = openDocument(fileName, options.password);
    const int pages = pdf->numPages();
    // Finding a page's words is most of the work: the pages are shared out among the
    // processor's cores, each with a document of its own, as Poppler's are not to be
    // shared between threads.
    const int parts = qBound(1, pages / PagesPerPart, QThread::idealThreadCount());
    std::atomic<int> pagesDone = 0;
    const auto readPart = [&](const Poppler::Document &document, int part) {
        QList<Line> lines;
        for (int index = pages * part / parts; index < pages * (part + 1) / parts; ++index) {
            if (const std::unique_ptr<Poppler::Page> page = document.page(index))
                appendLines(*page, lines);
            progress.step(++pagesDone, pages);
        }
        return lines;
    };
    std::vector<std::future<QList<Line>>> others;
    for (int part = 1; part < parts; ++part) {
        others.push_back(std::async(std::launch::async, [&, part] {
            return readPart(*openDocument(fileName, options.password), part);
        }));
    }
    QList<Line> lines = readPart(*pdf, 0);
    for (std::future<QList<Line>> &other : others)
        lines += other.get();
    if (lines.isEmpty())
        throw LecternError(QStringLiteral("This PDF has no text to read (it is made of images)"));
    ImportedDocument document;
    document.title = pdf->info(QStringLiteral("Title")).simplified();
    if (document.title.isEmpty())
        document.title = QFileInfo(fileName).completeBaseName();
    document.markup = ImportedDocument::Markup::Html;
    document.text = toHtml(lines);
    return document;
}
