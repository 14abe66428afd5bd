#pragma once

#include "textline.h"

#include <QImage>
#include <QLocale>
#include <memory>

class ImportProgress;

namespace tesseract {
class TessBaseAPI;
}

// Reads the text of a scanned page with Tesseract, in one language.
class OcrEngine
{
public:
    // The dots per inch pages are scanned at to be read.
    static constexpr int Dpi = 300;

    // Reads `language` (an ISO 639-2 code, as Tesseract names its languages), or English
    // where that is not installed. Throws LecternError when neither is.
    explicit OcrEngine(const QString &language);
    ~OcrEngine();

    // Tesseract's name of the locale's language: "eng", "deu".
    static QString languageOf(const QLocale &locale);

    // The lines of `image`, scanned at `dpi`, in points. Reports the page's progress
    // through `progress` as `done` + 0..`share` of `total` steps; throws ImportCanceled
    // when it is cancelled, also midway through the page.
    PageText read(const QImage &image, double dpi, ImportProgress &progress, qint64 done, qint64 share, qint64 total);

private:
    std::unique_ptr<tesseract::TessBaseAPI> m_tesseract;
};
