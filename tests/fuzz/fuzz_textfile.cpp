#include "fuzzsupport.h"
#include "textfile.h"

namespace {

const QChar ReplacementCharacter(0xFFFD);

// Every byte is a character of its own or part of a UTF-8 sequence: none is lost or made up.
void decode(const QByteArray &bytes)
{
    const QString text = TextFile::decode(bytes);
    require(text.size() <= bytes.size(), "decoding gives no more UTF-16 units than bytes");
    require(!text.contains(ReplacementCharacter) || bytes.contains("\xEF\xBF\xBD"),
            "no byte is decoded as U+FFFD");
}

// Reading the file decodes it in the encoding found and ends every line with "\n" alone.
void read(const QString &path, const QByteArray &bytes)
{
    const QString text = TextFile::read(path);
    require(text.size() <= bytes.size(), "reading gives no more UTF-16 units than bytes");
    require(!text.contains(QLatin1Char('\r')), "reading leaves no CR");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    decode(bytes);
    read(writeFuzzFile(QStringLiteral("text.txt"), data, size), bytes);
    return 0;
}
