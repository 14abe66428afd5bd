/*
 * Turns a file's bytes into text. The bytes are first decoded as strict UTF-8, and only if that
 * reports an error are they decoded again byte by byte: each valid UTF-8 sequence is kept and
 * every other byte is taken as Latin-1. read() then drops a leading byte-order mark and turns
 * every line end into a single "\n". A failure to open or to read throws LecternError.
 */
#include "textfile.h"

#include "lecternerror.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace TextFile {

namespace {

struct Utf8Sequence {
    int length = 0; // 0 when the bytes are not valid UTF-8
    char32_t value = 0;
};

// Gives length 0 for a bad lead byte, a sequence cut short by the end of the array, a byte that is
// not a continuation byte, an overlong form (a value under the minimum for its length), a value
// past U+10FFFF or a surrogate. The caller must keep `at` below the size.
Utf8Sequence utf8SequenceAt(const QByteArray &bytes, qsizetype at)
{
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

// For example, "caf" followed by the single byte E9: E9 leads a 3-byte sequence but the array ends
// after it, so it is taken as Latin-1 and the text becomes "café".
QString decodeMixed(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const Utf8Sequence sequence = utf8SequenceAt(bytes, at);
        if (sequence.length == 0) {
            text += QChar(uchar(bytes[at])); // Latin-1
            ++at;
        } else {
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

} // namespace

QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? decodeMixed(bytes) : text;
}

QString read(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw LecternError(QStringLiteral("Cannot open %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw LecternError(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    QString text = decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // "\r\n" is replaced before lone "\r", so each CRLF becomes one line break, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace TextFile
