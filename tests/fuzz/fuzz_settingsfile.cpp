#include "fuzzsupport.h"
#include "inifile.h"

#include <QByteArrayView>
#include <algorithm>

namespace {

const QString Options = QStringLiteral("Options");
const QString WrittenKey = QStringLiteral("VoiceRate");
const QString WrittenValue = QStringLiteral("-7");

// At most a section header, the key's line and the ending added to a last line without one.
qsizetype mostBytesAdded()
{
    const qsizetype longestEnding = 2;
    return (QLatin1Char('[') + Options + QLatin1Char(']')).size() + (WrittenKey + QLatin1Char('=') + WrittenValue).size()
           + 3 * longestEnding;
}

// The longest line with the longest ending, counting each CR or LF as a line end.
qsizetype longestLine(QByteArrayView bytes)
{
    qsizetype longest = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes[i] == '\n' || bytes[i] == '\r') {
            longest = std::max(longest, i - start);
            start = i + 1;
        }
    }
    return longest + 2;
}

// Bytes the two have in common at their start and, apart from those, at their end.
qsizetype sharedBytes(QByteArrayView before, QByteArrayView after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (prefix + suffix < shorter && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return prefix + suffix;
}

void readAFewKeys(const IniFile &file)
{
    file.ReadString(Options, QStringLiteral("SelectedVoice"), QString());
    file.ReadInteger(Options, QStringLiteral("MainScreenColor"), 0);
    file.ReadBool(Options, QStringLiteral("WatchClipboard"), true);
    file.ReadInteger(QStringLiteral("Other"), WrittenKey, 3);
}

// Writing one key changes that key's line only, and the value reads back.
void writeOneKey(IniFile &file, const QByteArray &before)
{
    file.WriteString(Options, WrittenKey, WrittenValue);
    require(file.ReadString(Options, WrittenKey, QString()) == WrittenValue, "a written value reads back");
    const QByteArray after = readWholeFile(file.fileName());
    require(after.size() <= before.size() + mostBytesAdded(), "a write adds no more than one key's lines");
    require(sharedBytes(before, after) >= before.size() - longestLine(before),
            "a write keeps every byte but those of one line");
}

// Text is either a number, read the same whatever the default, or the default.
void parseAsInteger(const QString &text)
{
    const int withZero = IniFile::parseInteger(text, 0);
    const int withOne = IniFile::parseInteger(text, 1);
    if (withZero != withOne) {
        require(withZero == 0 && withOne == 1, "text that is no number reads as the default");
        return;
    }
    require(IniFile::parseInteger(QString::number(withZero), 1) == withZero, "a number read reads again the same");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray before(reinterpret_cast<const char *>(data), qsizetype(size));
    IniFile file(writeFuzzFile(QStringLiteral("config.dat"), data, size));
    readAFewKeys(file);
    writeOneKey(file, before);
    parseAsInteger(QString::fromUtf8(before));
    return 0;
}
