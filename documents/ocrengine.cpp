/*
 * Wraps one Tesseract instance that recognises scanned page images and returns their text as lines
 * with boxes in points. The constructor loads a language, falling back to English. read() converts
 * the image to grey and runs recognition while a Monitor relays Tesseract's progress and cancel
 * checks to ImportProgress. It then walks the result word by word, joining words into lines. The
 * destructor ends the Tesseract instance before it is deleted.
 */
#include "ocrengine.h"

#include "importprogress.h"
#include "lecternerror.h"

#include <QLocale>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

namespace {

const char *const English = "eng";

// Whether Tesseract can read `language`; its complaints about a missing one are not printed.
bool load(tesseract::TessBaseAPI &tesseract, const QString &language)
{
    // Setting debug_file to /dev/null at Init keeps Tesseract's messages about a missing language
    // out of the output. Init returns 0 on success.
    const std::vector<std::string> names{"debug_file"};
    const std::vector<std::string> values{"/dev/null"};
    return tesseract.Init(nullptr, language.toLatin1().constData(), tesseract::OEM_DEFAULT, nullptr, 0, &names, &values, false) == 0;
}

// What the page's recognition reports to and learns from the import.
struct Monitor
{
    // `done` is the steps finished before this page, `share` the steps this page is worth, and
    // `total` those of the whole import.
    tesseract::ETEXT_DESC description;
    ImportProgress *progress;
    qint64 done;
    qint64 share;
    qint64 total;
};

bool canceled(void *monitor, int)
{
    return static_cast<Monitor *>(monitor)->progress->isCanceled();
}

bool advanced(tesseract::ETEXT_DESC *description, int, int, int, int)
{
    // cancel_this points back at the Monitor, so this callback finds the import's progress and the
    // page's numbers.
    const auto *monitor = static_cast<const Monitor *>(description->cancel_this);
    // Nothing is thrown through Tesseract: a cancel is seen by canceled() and after Recognize().
    try {
        // With done 300, share 100 and Tesseract at 40 percent, this reports 340 of total.
        monitor->progress->step(monitor->done + monitor->share * description->progress / 100, monitor->total);
    } catch (const ImportCanceled &) {
    }
    return true;
}

} // namespace

OcrEngine::OcrEngine(const QString &language)
    : m_tesseract(std::make_unique<tesseract::TessBaseAPI>())
{
    // Throws only when both the asked language and English fail to load. The message names both
    // packages.
    if (load(*m_tesseract, language) || load(*m_tesseract, QString::fromLatin1(English)))
        return;
    throw LecternError(QStringLiteral("Cannot read scanned pages: no language for text recognition is installed "
                                      "(install tesseract-ocr-eng or tesseract-ocr-%1)").arg(language));
}

OcrEngine::~OcrEngine()
{
    m_tesseract->End();
}

QString OcrEngine::languageOf(const QLocale &locale)
{
    // Tesseract names languages with three-letter codes. A language with no three-letter code
    // gives "eng".
    const QString code = QLocale::languageToCode(locale.language(), QLocale::ISO639Part2T | QLocale::ISO639Part3);
    return code.size() == 3 ? code : QString::fromLatin1(English);
}

PageText OcrEngine::read(const QImage &image, double dpi, ImportProgress &progress, qint64 done, qint64 share, qint64 total)
{
    // Grayscale8 has one byte per pixel, matching the bytes per pixel passed to SetImage. Its own
    // bytes per line are passed too, since rows may be padded.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    m_tesseract->SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    m_tesseract->SetSourceResolution(qRound(dpi));
    Monitor monitor{{}, &progress, done, share, total};
    monitor.description.cancel = canceled;
    monitor.description.cancel_this = &monitor;
    monitor.description.progress_callback2 = advanced;
    const int failed = m_tesseract->Recognize(&monitor.description);
    // Reports the page's whole share even after a failure. If the import was cancelled during
    // recognition, this throws ImportCanceled, so a cancel is not mistaken for an empty page.
    progress.step(done + share, total);
    // Points per pixel: at 300 dpi a pixel is 0.24 points, so a 2550-pixel-wide page is 612 points
    // wide.
    const double points = 72.0 / dpi;
    PageText page;
    page.size = QSizeF(image.size()) * points;
    // A failed recognition still gives the page its size, with no lines.
    if (failed)
        return page;
    const std::unique_ptr<tesseract::ResultIterator> words(m_tesseract->GetIterator());
    if (!words)
        return page;
    TextLine line;
    do {
        const std::unique_ptr<char[]> text(words->GetUTF8Text(tesseract::RIL_WORD));
        int left = 0, top = 0, right = 0, bottom = 0;
        if (text && words->BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom)) {
            if (!line.text.isEmpty())
                line.text += QLatin1Char(' ');
            line.text += QString::fromUtf8(text.get()).trimmed();
            const QRectF box(QPointF(left, top) * points, QPointF(right, bottom) * points);
            // A line's box starts null and grows to hold each word's box.
            line.box = line.box.isNull() ? box : line.box.united(box);
        }
        // A line ends at Tesseract's last word in its text line. A line whose words gave no text
        // is not kept.
        if (words->IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD) && !line.text.isEmpty()) {
            page.lines.append(line);
            line = TextLine();
        }
    } while (words->Next(tesseract::RIL_WORD));
    // Keeps a last line if the walk ends without reaching a line's final word.
    if (!line.text.isEmpty())
        page.lines.append(line);
    return page;
}
