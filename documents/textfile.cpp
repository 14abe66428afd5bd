/*
 * Turns a text file's bytes into text. readBytes() loads the file, and decodeDetected() picks an
 * encoding in a fixed order, asking uchardet through detectEncoding() only when the bytes are not
 * valid UTF-8. decode() is the last resort, falling back to decodeMixed() byte by byte. read()
 * chains these and leaves only "\n" as a line break. Failures come as LecternError.
 */
#include "textfile.h"

#include "lecternerror.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <memory>
#include <optional>
#include <uchardet/uchardet.h>

namespace TextFile {

namespace {

struct Utf8Sequence {
    int length = 0; // 0 when the bytes are not valid UTF-8
    char32_t value = 0;
};

Utf8Sequence utf8SequenceAt(const QByteArray &bytes, qsizetype at)
{
    // `at` must lie inside `bytes`. Overlong forms, code points past U+10FFFF, surrogates, stray
    // continuation bytes and sequences cut off by the end all give length 0. For C3 A9, the lead
    // gives 3, then (3 << 6) | 0x29 is 0xE9, é.
    const uchar lead = uchar(bytes[at]);
    int length = 0;
    char32_t minimum = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        return {1, lead};
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        value = lead & 0x07;
    } else {
        return {};
    }
    if (at + length > bytes.size())
        return {};
    for (int i = 1; i < length; ++i) {
        const uchar next = uchar(bytes[at + i]);
        if ((next & 0xC0) != 0x80)
            return {};
        value = (value << 6) | (next & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (value < minimum || value > 0x10FFFF || surrogate)
        return {};
    return {length, value};
}

QString decodeMixed(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const Utf8Sequence sequence = utf8SequenceAt(bytes, at);
        if (sequence.length == 0) {
            // Advancing one byte keeps the next valid sequence: "caf" E9 " " C3 A9 gives "café é",
            // since E9 leads a three-byte form that the space does not continue.
            text += QChar(uchar(bytes[at])); // Latin-1
            ++at;
        } else {
            // Code points above U+FFFF take a surrogate pair in QString.
            if (QChar::requiresSurrogates(sequence.value)) {
                text += QChar(QChar::highSurrogate(sequence.value));
                text += QChar(QChar::lowSurrogate(sequence.value));
            } else {
                text += QChar(char16_t(sequence.value));
            }
            at += sequence.length;
        }
    }
    return text;
}

// uchardet's name for the bytes' encoding; empty when it cannot tell.
QByteArray detectEncoding(const QByteArray &bytes)
{
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(uchardet_new(), &uchardet_delete);
    // The first megabyte tells the encoding as well as the whole book would.
    const size_t sample = size_t(qMin<qsizetype>(bytes.size(), 1024 * 1024));
    // A non-zero return is uchardet's failure, taken as not knowing.
    if (uchardet_handle_data(detector.get(), bytes.constData(), sample) != 0)
        return {};
    uchardet_data_end(detector.get());
    return QByteArray(uchardet_get_charset(detector.get()));
}

} // namespace

QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // One bad byte sends the whole text to the mixed decoding, not just its bad parts.
    return utf8.hasError() ? decodeMixed(bytes) : text;
}

QByteArray readBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw LecternError(QStringLiteral("Cannot open %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw LecternError(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return bytes;
}

QString decodeDetected(const QByteArray &bytes, const QByteArray &encoding)
{
    if (!encoding.isEmpty()) {
        QStringDecoder chosen(encoding.constData());
        if (!chosen.isValid())
            throw LecternError(QStringLiteral("The encoding %1 is not known on this system").arg(QString::fromLatin1(encoding)));
        return chosen.decode(bytes);
    }
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder byMark(*marked);
        return byMark.decode(bytes);
    }
    // Text that is valid UTF-8 is taken as UTF-8: on a short text uchardet may guess a
    // single-byte encoding in which the same bytes decode cleanly into other letters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError())
        return asUtf8;
    const QByteArray detected = detectEncoding(bytes);
    if (!detected.isEmpty()) {
        // The decoder is stateless so that hasError() can show the guess was wrong; a guess that
        // does not decode cleanly falls through to decode().
        QStringDecoder guessed(detected.constData(), QStringDecoder::Flag::Stateless);
        if (guessed.isValid()) {
            const QString text = guessed.decode(bytes);
            if (!guessed.hasError())
                return text;
        }
    }
    return decode(bytes);
}

QString read(const QString &fileName, const QByteArray &encoding)
{
    QString text = decodeDetected(readBytes(fileName), encoding);
    // A leading U+FEFF, where the decoding kept one, is not text and is dropped.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // "\r\n" goes first: replacing a lone "\r" first would turn "a\r\nb" into "a\n\nb", a blank
    // line that would end a paragraph.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace TextFile
