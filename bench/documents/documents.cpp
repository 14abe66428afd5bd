// Writes the documents the benchmark opens, or opens one in the reader's own window and
// prints how long that took until the text was in the text area, in milliseconds, and
// the reader's resident memory then, in MB; or writes the hostile documents of the tests
// and imports one as the programs share it, printing its time, its peak memory and how it ended.
// Also writes a page of prose scanned at 300 dpi, or reads scanned pages of known prose
// and prints the share of their words read wrong, in percent.
// Usage: bench_documents generate <dir>      (writes book.epub, about 2 MB, and report.pdf, 300 pages)
//        bench_documents scan <dir>          (writes page.png, an A4 page of prose at 300 dpi)
//        bench_documents ocr-error <dir>     (writes and reads three such pages; prints the word error rate)
//        bench_documents open <exeDir> <file>
//        bench_documents hostile <dir>       (writes them, beside canary files; prints "path<TAB>name" each)
//        bench_documents import <file>       (prints "ms peakMB opened|refused")
#include "application.h"
#include "canaryfiles.h"
#include "documentfixtures.h"
#include "documentimport.h"
#include "documentopener.h"
#include "hostiledocuments.h"
#include "importprogress.h"
#include "lecternerror.h"
#include "sealedtextdocument.h"
#include "tfrmbrowser.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextEdit>
#include <cstdio>

namespace {

const QString Sentence = QStringLiteral("The keeper climbed the stairs of the lighthouse as the fog rolled in from the sea. ");

// Prose that does not repeat itself, so the book packs as a real one does.
QString paragraph(quint32 &seed)
{
    static const QStringList words = QStringLiteral(
        "the keeper climbed stairs of lighthouse as fog rolled in from sea a boat waited near harbour while "
        "gulls cried over grey water and lamps burned through long night until morning came slowly with rain "
        "wind storm quiet letter old friend village road tide stone window bell ship sailor map candle").split(QLatin1Char(' '));
    QString text;
    for (int word = 0; word < 120; ++word) {
        seed = seed * 1664525u + 1013904223u;
        text += words.at(int((seed >> 8) % quint32(words.size())));
        text += (word % 15 == 14) ? QStringLiteral(". ") : QStringLiteral(" ");
    }
    return text;
}

bool generate(const QDir &dir)
{
    using namespace DocumentFixtures;
    // About 2 MB of chapters once unpacked, a long novel's worth.
    QList<Chapter> chapters;
    quint32 seed = 1;
    for (int chapter = 1; chapter <= 48; ++chapter) {
        QString body = QStringLiteral("<h1>Chapter %1</h1>").arg(chapter);
        for (int count = 0; count < 60; ++count)
            body += QStringLiteral("<p>%1<em>Slowly.</em></p>").arg(paragraph(seed));
        chapters.append({QStringLiteral("Chapter %1").arg(chapter), body});
    }
    if (!writeZip(dir.filePath(QStringLiteral("book.epub")), epubEntries(QStringLiteral("The Lighthouse"), chapters)))
        return false;
    QList<PdfPage> pages;
    for (int page = 1; page <= 300; ++page)
        pages.append({page % 10 == 1 ? QStringLiteral("Part %1").arg(page / 10 + 1) : QString(),
                      QStringList(6, Sentence.repeated(5))});
    return writePdf(dir.filePath(QStringLiteral("report.pdf")), pages, QStringLiteral("The Report"));
}

// A page of prose, set as a book's, and its text.
QPair<DocumentFixtures::LaidOutPage, QString> prosePage(quint32 seed)
{
    QStringList paragraphs;
    QString html;
    for (int count = 0; count < 3; ++count) {
        paragraphs << paragraph(seed).trimmed();
        html += QStringLiteral("<p style=\"margin-bottom:11pt\">%1</p>").arg(paragraphs.last());
    }
    return {{{{QRectF(60, 60, 475, 720), html, 11}}, true}, paragraphs.join(QLatin1Char(' '))};
}

bool writeScan(const QDir &dir)
{
    return DocumentFixtures::scannedPage(prosePage(1).first, 300).save(dir.filePath(QStringLiteral("page.png")));
}

int printOcrErrors(const QDir &dir)
{
    QString expected;
    QString read;
    for (quint32 seed = 1; seed <= 3; ++seed) {
        const auto [page, text] = prosePage(seed);
        const QString path = dir.filePath(QStringLiteral("known%1.png").arg(seed));
        if (!DocumentFixtures::scannedPage(page, 300).save(path))
            return 1;
        ImportProgress progress;
        SealedTextDocument document;
        DocumentImport::run(path, ImportOptions(), progress).document.fill(document);
        expected += text + QLatin1Char(' ');
        read += document.toPlainText() + QLatin1Char(' ');
    }
    printf("%.2f\n", DocumentFixtures::wordErrorRate(expected, read) * 100);
    return 0;
}

// A figure of this process's memory, in MB: "VmRSS" now, "VmHWM" at its peak.
double memoryMegabytes(const QByteArray &figure = "VmRSS")
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(figure + ':'))
            return line.mid(figure.size() + 1).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

int writeHostile(const QString &dir)
{
    // The canaries stay, a pipe without anyone to answer it: an import that opened it
    // would hang, and run.sh's time limit would show it.
    { const CanaryFiles canaries(dir); }
    const QList<HostileDocuments::Document> documents = HostileDocuments::write(dir);
    for (const HostileDocuments::Document &document : documents)
        printf("%s\t%s\n", qPrintable(document.path), qPrintable(document.name));
    return documents.isEmpty() ? 1 : 0;
}

// As the converter imports: the text read into a sealed document.
int importOne(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    const char *outcome = "opened";
    try {
        ImportProgress progress;
        const DocumentImport import = DocumentImport::run(path, ImportOptions(), progress);
        SealedTextDocument text;
        import.document.fill(text);
    } catch (const LecternError &) {
        outcome = "refused";
    }
    printf("%lld %.1f %s\n", static_cast<long long>(timer.elapsed()), memoryMegabytes("VmHWM"), outcome);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "generate") == 0) {
        QGuiApplication app(argc, argv);
        return generate(QDir(QString::fromLocal8Bit(argv[2]))) ? 0 : 1;
    }
    if (argc == 3 && qstrcmp(argv[1], "scan") == 0) {
        QGuiApplication app(argc, argv);
        return writeScan(QDir(QString::fromLocal8Bit(argv[2]))) ? 0 : 1;
    }
    if (argc == 3 && qstrcmp(argv[1], "ocr-error") == 0) {
        QGuiApplication app(argc, argv);
        return printOcrErrors(QDir(QString::fromLocal8Bit(argv[2])));
    }
    if (argc == 3 && qstrcmp(argv[1], "hostile") == 0) {
        QGuiApplication app(argc, argv);
        return writeHostile(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && qstrcmp(argv[1], "import") == 0) {
        QGuiApplication app(argc, argv);
        return importOne(QString::fromLocal8Bit(argv[2]));
    }
    if (argc != 4 || qstrcmp(argv[1], "open") != 0) {
        fprintf(stderr, "usage: bench_documents generate <dir> | open <exeDir> <file> | hostile <dir> | import <file> | scan <dir> | ocr-error <dir>\n");
        return 2;
    }
    Application app(argc, argv, QStringLiteral("Document benchmark"));
    TfrmBrowser window(QString::fromLocal8Bit(argv[2]));
    window.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    window.documentOpener()->open(QString::fromLocal8Bit(argv[3]));
    while (window.documentOpener()->isOpening())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The text laid out and shown, as the user sees it.
    QApplication::processEvents();
    const qint64 elapsed = timer.elapsed();
    if (window.documentOpener()->file().isEmpty()) {
        fprintf(stderr, "the document did not open\n");
        return 1;
    }
    printf("%lld %.1f\n", static_cast<long long>(elapsed), memoryMegabytes());
    return 0;
}
