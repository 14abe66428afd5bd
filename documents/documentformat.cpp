/*
 * Works out what kind of document a file is from its first 4096 bytes, trying checks in a fixed
 * order: PDF, zip containers, scanned pictures, rejection of binary data, SSML, Markdown by name,
 * HTML by content or name, then plain text. Files that cannot be opened, read or classified raise
 * LecternError naming the native path. nameFilters() turns the Formats table into a file dialog's
 * filter list.
 */
#include "documentformat.h"

#include "lecternerror.h"
#include "ssmldocument.h"
#include "ziparchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>

namespace {

// A file dialog label and its space-separated glob patterns.
struct FormatName
{
    const char *filter;
    const char *patterns;
};

const FormatName Formats[] = {
    {"Text files", "*.txt *.text"},
    {"Web pages", "*.htm *.html *.xhtml"},
    {"Markdown", "*.md *.markdown"},
    {"EPUB books", "*.epub"},
    {"PDF documents", "*.pdf"},
    {"OpenDocument text", "*.odt"},
    {"Word documents", "*.docx"},
    {"Scanned pages", "*.png *.jpg *.jpeg *.tif *.tiff"},
    {"Speech documents", "*.ssml"},
};

const QByteArray ZipMagic("PK\x03\x04");

// PNG, JPEG and TIFF (both byte orders), the pictures a scanner makes.
bool isPicture(const QByteArray &head)
{
    // The TIFF signatures hold a zero byte, so their length is given; a plain literal would stop
    // at it.
    return head.startsWith("\x89PNG\r\n\x1a\n") || head.startsWith("\xff\xd8\xff") || head.startsWith(QByteArray("II*\0", 4))
           || head.startsWith(QByteArray("MM\0*", 4));
}

QString nativeName(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

// An EPUB or ODT names itself in an uncompressed first entry "mimetype"; a Word document
// and a book without that entry are told by the entries they hold.
DocumentFormat zipFormat(const QString &fileName, const QByteArray &head)
{
    // A zip's first entry name follows its 30-byte local header; when that name is the 8-byte
    // "mimetype" with no extra field, its stored content starts at 38.
    if (head.mid(30, 8) == "mimetype") {
        const QByteArray type = head.mid(38, 64);
        if (type.startsWith("application/epub+zip"))
            return DocumentFormat::Epub;
        if (type.startsWith("application/vnd.oasis.opendocument.text"))
            return DocumentFormat::Odt;
    }
    // Also reached when the first entry is not an uncompressed "mimetype"; Word is tested before
    // EPUB and ODT.
    const ZipArchive zip(fileName);
    if (zip.contains(QStringLiteral("word/document.xml")))
        return DocumentFormat::Docx;
    if (zip.contains(QStringLiteral("META-INF/container.xml")))
        return DocumentFormat::Epub;
    if (zip.contains(QStringLiteral("content.xml")))
        return DocumentFormat::Odt;
    throw LecternError(QStringLiteral("Cannot open %1: it is a zip file holding no book or document").arg(nativeName(fileName)));
}

bool looksLikeHtml(const QByteArray &head)
{
    // Lowercased and trimmed, so leading blank lines and "<HTML>" still count; contains() catches
    // a tag after an XML declaration or comment.
    const QByteArray start = head.left(1024).trimmed().toLower();
    return start.startsWith("<!doctype html") || start.startsWith("<html") || start.contains("<html")
           || start.contains("<body");
}

bool hasSuffix(const QString &fileName, std::initializer_list<const char *> suffixes)
{
    // Lowercased, so "NOTES.MD" matches.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const char *wanted : suffixes) {
        if (suffix == QLatin1String(wanted))
            return true;
    }
    return false;
}

} // namespace

namespace DocumentFormats {

DocumentFormat sniff(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw LecternError(QStringLiteral("Cannot open %1: %2").arg(nativeName(fileName), file.errorString()));
    const QByteArray head = file.read(4096);
    // A short file just gives fewer bytes; only a read error stops here.
    if (file.error() != QFileDevice::NoError)
        throw LecternError(QStringLiteral("Cannot read %1: %2").arg(nativeName(fileName), file.errorString()));
    file.close();
    if (head.isEmpty())
        throw LecternError(QStringLiteral("Cannot open %1: the file is empty").arg(nativeName(fileName)));
    // The marker may sit anywhere in the first 1024 bytes, not only at the very start.
    if (head.left(1024).contains("%PDF-"))
        return DocumentFormat::Pdf;
    if (head.startsWith(ZipMagic))
        return zipFormat(fileName, head);
    if (isPicture(head))
        return DocumentFormat::Picture;
    // UTF-16 and UTF-32 text holds zero bytes, behind its byte order mark; other files that
    // do are pictures, programs or archives.
    if (!QStringConverter::encodingForData(head) && head.contains('\0'))
        throw LecternError(QStringLiteral("Cannot open %1: it is not a text or a document the reader knows").arg(nativeName(fileName)));
    // Told by its root element, whatever its name says.
    if (SsmlDocument::looksLikeSsml(head))
        return DocumentFormat::Ssml;
    // Markdown has no content check here: only its name tells it apart from plain text.
    if (hasSuffix(fileName, {"md", "markdown", "mkd"}))
        return DocumentFormat::Markdown;
    if (looksLikeHtml(head) || hasSuffix(fileName, {"htm", "html", "xhtml"}))
        return DocumentFormat::Html;
    return DocumentFormat::PlainText;
}

QStringList nameFilters()
{
    QStringList all;
    QStringList each;
    for (const FormatName &format : Formats) {
        all << QString::fromLatin1(format.patterns);
        each << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(format.filter), QString::fromLatin1(format.patterns));
    }
    // Gives "All readable files (*.txt *.text *.htm ...)" first, then one entry per format in
    // table order, such as "Text files (*.txt *.text)", and "All files (*)" last.
    return QStringList{QStringLiteral("All readable files (%1)").arg(all.join(QLatin1Char(' ')))} + each
           + QStringList{QStringLiteral("All files (*)")};
}

} // namespace DocumentFormats
