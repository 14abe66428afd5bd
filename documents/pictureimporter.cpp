#include "pictureimporter.h"

#include "importprogress.h"
#include "laidouttext.h"
#include "lecternerror.h"
#include "ocrengine.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>

namespace {

// A picture that states a resolution outside these was not scanned at it: it is read as
// the usual scan's.
constexpr double LeastDpi = 70;
constexpr double MostDpi = 1200;

double dpiOf(const QImage &image)
{
    const double dpi = image.dotsPerMeterX() * 0.0254;
    return dpi >= LeastDpi && dpi <= MostDpi ? dpi : OcrEngine::Dpi;
}

} // namespace

ImportedDocument PictureImporter::import(const QString &fileName, const ImportOptions &options, ImportProgress &progress) const
{
    const QString name = QDir::toNativeSeparators(fileName);
    // Qt's readers refuse a picture that would take more memory than their allocation limit.
    QImageReader reader(fileName);
    const int pages = qMax(1, reader.imageCount());
    OcrEngine ocr(OcrEngine::languageOf(QLocale()));
    QList<PageText> texts;
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !reader.jumpToNextImage())
            break;
        const QImage image = reader.read();
        if (image.isNull())
            throw LecternError(QStringLiteral("Cannot open %1: it is not a readable picture (%2)").arg(name, reader.errorString()));
        texts.append(ocr.read(image, dpiOf(image), progress, qint64(page) * 100, 100, qint64(pages) * 100));
    }
    LaidOutText::setBodyHeights(texts, QList<bool>(texts.size(), true));
    ImportedDocument document;
    document.markup = ImportedDocument::Markup::Html;
    document.text = LaidOutText::toHtml(texts, options.footnotes);
    if (document.text.isEmpty())
        throw LecternError(QStringLiteral("Cannot open %1: no text was found in the picture").arg(name));
    document.title = QFileInfo(fileName).completeBaseName();
    return document;
}
