#include "inifile.h"

#include "lecternerror.h"
#include "wholefile.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringDecoder>
#include <algorithm>
#include <iterator>
#include <optional>

namespace {

// One line as it is on disk. Only the line being written is produced anew: every other
// line goes back with its own bytes and its own ending, whatever they are.
struct Line {
    QByteArrayView text;
    QByteArrayView ending; // "\n", "\r\n", "\r", or empty for a last line without one
};

QByteArray readBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines end at LF, CRLF or a lone CR, so a file from any platform keeps its lines.
QList<Line> splitLines(QByteArrayView bytes)
{
    QList<Line> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        const bool crlf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        const qsizetype endingSize = crlf ? 2 : 1;
        lines.append({bytes.sliced(start, i - start), bytes.sliced(i, endingSize)});
        i += endingSize - 1;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append({bytes.sliced(start), QByteArrayView()});
    return lines;
}

// The ending most lines have, so that the lines we add look like their neighbours: LF
// for a file with none, and the first of LF, CRLF, CR on a tie.
QByteArrayView dominantEnding(const QList<Line> &lines)
{
    const QByteArrayView endings[] = {"\n", "\r\n", "\r"};
    qsizetype counts[std::size(endings)] = {};
    for (const Line &line : lines) {
        const auto *found = std::find(std::begin(endings), std::end(endings), line.ending);
        if (found != std::end(endings))
            ++counts[found - std::begin(endings)];
    }
    return endings[std::max_element(std::begin(counts), std::end(counts)) - std::begin(counts)];
}

// The platform's profile functions see each line as a C string: a NUL ends what it says.
// A UTF-8 byte order mark, as some editors put before the first line, says nothing either.
QByteArrayView meaningfulPart(QByteArrayView text)
{
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    const qsizetype nul = text.indexOf('\0');
    return nul < 0 ? text : text.first(nul);
}

// What we write is UTF-8, so a valid UTF-8 line reads as such. A line that is not valid
// UTF-8 was written by something else, most likely in an 8-bit code page; Latin-1 gives
// each of its bytes a character of its own, so ASCII names still match and no byte turns
// into U+FFFD. Either way only the reading decodes: the line's bytes stay as they are.
QString decode(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

std::optional<QString> sectionName(const Line &line)
{
    const QByteArrayView trimmed = meaningfulPart(line.text).trimmed();
    if (trimmed.startsWith('[') && trimmed.endsWith(']'))
        return decode(trimmed.sliced(1, trimmed.size() - 2)).trimmed();
    return std::nullopt;
}

// The key and value of a "key=value" line, both trimmed.
std::optional<std::pair<QString, QString>> keyAndValue(const Line &line)
{
    const QByteArrayView text = meaningfulPart(line.text);
    if (!text.contains('='))
        return std::nullopt;
    const QString decoded = decode(text);
    const qsizetype equals = decoded.indexOf(QLatin1Char('='));
    return std::pair(decoded.left(equals).trimmed(), decoded.mid(equals + 1).trimmed());
}

bool isKeyLine(const Line &line, const QString &key)
{
    const auto pair = keyAndValue(line);
    return pair && pair->first.compare(key, Qt::CaseInsensitive) == 0;
}

struct KeyPlace {
    qsizetype sectionLine = -1; // the section's header line, -1 when absent
    qsizetype sectionEnd = -1;  // the line after the section's last non-blank line
    qsizetype keyLine = -1;     // the key's line, -1 when absent
};

KeyPlace findKey(const QList<Line> &lines, const QString &section, const QString &key)
{
    KeyPlace place;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i])) {
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
            if (inSection && place.sectionLine < 0) {
                place.sectionLine = i;
                place.sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!lines[i].text.trimmed().isEmpty())
            place.sectionEnd = i + 1;
        if (place.keyLine < 0 && isKeyLine(lines[i], key))
            place.keyLine = i;
    }
    return place;
}

// The file's lines with [from, to) replaced by `inserted`, every other line unchanged. A
// last line without an ending gets one when something now follows it.
QByteArray spliced(QByteArrayView original, const QList<Line> &lines, qsizetype from, qsizetype to,
                   QByteArrayView inserted, QByteArrayView ending)
{
    QByteArray bytes;
    bytes.reserve(original.size() + ending.size() + inserted.size());
    const auto appendLines = [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            bytes.append(lines[i].text).append(lines[i].ending);
    };
    appendLines(0, from);
    if (from > 0 && lines[from - 1].ending.isEmpty())
        bytes.append(ending);
    bytes.append(inserted);
    appendLines(to, lines.size());
    return bytes;
}

// QString's own conversions also take spaces, a sign and, in base 16, a second "0x":
// only the digits themselves are allowed here.
bool onlyDigits(QStringView digits, int base)
{
    const QLatin1String allowed = QLatin1String("0123456789abcdef").first(base);
    return !digits.isEmpty()
           && std::all_of(digits.begin(), digits.end(), [&](QChar c) { return allowed.contains(c, Qt::CaseInsensitive); });
}

std::optional<int> parseDecimal(QStringView text)
{
    const bool hasSign = text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'));
    if (!onlyDigits(text.sliced(hasSign ? 1 : 0), 10))
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return int(value);
}

// Hexadecimal is the 32-bit pattern: 0x80000018 is the negative colour value.
std::optional<int> parseHexadecimal(QStringView digits)
{
    if (!onlyDigits(digits, 16))
        return std::nullopt;
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    if (!ok || value > 0xFFFFFFFFULL)
        return std::nullopt;
    return int(quint32(value));
}

} // namespace

IniFile::IniFile(const QString &fileName)
    : m_fileName(fileName)
{
}

QString IniFile::fileName() const
{
    return m_fileName;
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QByteArray bytes = readBytes(m_fileName);
    const QList<Line> lines = splitLines(bytes);
    const KeyPlace place = findKey(lines, section, key);
    return place.keyLine < 0 ? defaultValue : keyAndValue(lines[place.keyLine])->second;
}

int IniFile::parseInteger(const QString &text, int defaultValue)
{
    const QString value = text.trimmed();
    std::optional<int> parsed;
    if (value.size() > 2 && value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        parsed = parseHexadecimal(QStringView(value).sliced(2));
    else if (value.startsWith(QLatin1Char('$')))
        parsed = parseHexadecimal(QStringView(value).sliced(1));
    else
        parsed = parseDecimal(value);
    return parsed.value_or(defaultValue);
}

int IniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    return parseInteger(ReadString(section, key, QString()), defaultValue);
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QByteArray original = readBytes(m_fileName);
    const QList<Line> lines = splitLines(original);
    const KeyPlace place = findKey(lines, section, key);
    const QByteArrayView ending = dominantEnding(lines);

    qsizetype from = lines.size();
    qsizetype to = lines.size();
    QByteArray inserted;
    if (place.keyLine >= 0) {
        from = place.keyLine;
        to = from + 1;
    } else if (place.sectionLine >= 0) {
        from = to = place.sectionEnd;
    } else {
        inserted.append((QLatin1Char('[') + section + QLatin1Char(']')).toUtf8()).append(ending);
    }
    inserted.append((key + QLatin1Char('=') + value).toUtf8()).append(ending);
    writeWhole(spliced(original, lines, from, to, inserted, ending));
}

void IniFile::writeWhole(const QByteArray &bytes)
{
    const QString cause = writeWholeFile(m_fileName, bytes);
    if (!cause.isEmpty())
        throw LecternError(QStringLiteral("Unable to write to %1: %2").arg(QDir::toNativeSeparators(m_fileName), cause));
}

void IniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
