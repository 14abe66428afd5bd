/*
 * Reads and writes key=value settings in an INI-style text file, going to disk on every call. Each
 * read loads the whole file and looks the key up with findKey, and each write loads it, changes or
 * adds one line and writes the whole file back through writeWhole. Section and key names match in
 * any case. Integers may be decimal, 0x or $ hexadecimal, and booleans are integers where nonzero
 * means true. A write that fails throws LecternError.
 */
#include "inifile.h"

#include "lecternerror.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <optional>

namespace {

// A file that cannot be opened reads as no lines, so reads fall back on their defaults and a write
// starts from an empty list. The empty piece after a final newline is dropped, so "a=1\n" gives
// one line and a rewrite does not add a blank line each time.
QStringList readLines(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// "[ Main ]" gives "Main"; any other line gives nullopt.
std::optional<QString> sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')))
        return trimmed.mid(1, trimmed.size() - 2).trimmed();
    return std::nullopt;
}

// Only the text before the first '=' is compared, trimmed and in any case, so "Speed = 5" matches
// key "speed"; a line without '=' never matches.
bool isKeyLine(const QString &line, const QString &key)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals >= 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

struct KeyPlace {
    qsizetype sectionLine = -1; // the section's header line, -1 when absent
    qsizetype sectionEnd = -1;  // the line after the section's last non-blank line
    qsizetype keyLine = -1;     // the key's line, -1 when absent
};

// inSection is set again at each header, so keys are found in every block with the section's name,
// but sectionLine is the first such header. Example: "[A]","x=1","","[B]" for section A and key z
// gives sectionLine 0, sectionEnd 2 and keyLine -1, so a new key goes in after x=1 and before the
// blank line.
KeyPlace findKey(const QStringList &lines, const QString &section, const QString &key)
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
        if (!lines[i].trimmed().isEmpty())
            place.sectionEnd = i + 1;
        if (place.keyLine < 0 && isKeyLine(lines[i], key))
            place.keyLine = i;
    }
    return place;
}

std::optional<qint64> parseDigits(const QString &digits, int base)
{
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    return value;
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

// The value is everything after the first '=', trimmed, so "Voice = A=B " gives "A=B"; a key with
// an empty value gives an empty string, not the default.
QString IniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QStringList lines = readLines(m_fileName);
    const KeyPlace place = findKey(lines, section, key);
    if (place.keyLine < 0)
        return defaultValue;
    const QString &line = lines[place.keyLine];
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

// "0x80000018" parses to 2147483672, which fits in 32 bits and becomes the int -2147483624. "$FF"
// gives 255. "-5" gives -5, and "3000000000" gives the default. A bare "0x" falls through to the
// decimal test and fails it, and a negative hex value is refused by the < 0 test.
int IniFile::parseInteger(const QString &text, int defaultValue)
{
    const QString value = text.trimmed();
    std::optional<qint64> parsed;
    if (value.size() > 2 && (value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))) {
        parsed = parseDigits(value.mid(2), 16);
    } else if (value.startsWith(QLatin1Char('$'))) {
        parsed = parseDigits(value.mid(1), 16);
    } else {
        // Digits with an optional sign only: toLongLong would also take "0x" and spaces.
        static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
        if (decimal.match(value).hasMatch())
            parsed = parseDigits(value, 10);
        if (parsed && (*parsed < INT32_MIN || *parsed > INT32_MAX))
            parsed.reset();
        return parsed ? int(*parsed) : defaultValue;
    }
    // Hexadecimal is the 32-bit pattern: 0x80000018 is the negative colour value.
    if (!parsed || *parsed < 0 || *parsed > 0xFFFFFFFFLL)
        return defaultValue;
    return int(quint32(*parsed));
}

int IniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    // A missing key gives an empty string, which fails every branch, so the default comes back.
    return parseInteger(ReadString(section, key, QString()), defaultValue);
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Any nonzero value such as "2" is true; unparsable text gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    QStringList lines = readLines(m_fileName);
    const KeyPlace place = findKey(lines, section, key);
    // The key is written as the caller spells it, and a replaced line loses its old spacing around
    // '='. A new section goes at the end of the file, and the file is joined with '\n' only.
    const QString line = key + QLatin1Char('=') + value;
    if (place.keyLine >= 0) {
        lines[place.keyLine] = line;
    } else if (place.sectionLine >= 0) {
        lines.insert(place.sectionEnd, line);
    } else {
        lines << QLatin1Char('[') + section + QLatin1Char(']') << line;
    }

    writeWhole((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// QSaveFile buffers what is written and reports a failed flush only through its error
// string: commit() would then put an empty file in place of the old one. So the data is
// flushed and its size checked first; commit() syncs it to disk before renaming.
void IniFile::writeWhole(const QByteArray &bytes)
{
    QSaveFile file(m_fileName);
    // Each step runs only if the one before it succeeded. When commit() is not reached, QSaveFile
    // drops its temporary file and the old file stays, and the error string of the failing step
    // goes into the message.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
                         && file.size() == bytes.size() && file.commit();
    if (!written)
        throw LecternError(QStringLiteral("Unable to write to %1: %2").arg(QDir::toNativeSeparators(m_fileName), file.errorString()));
}

void IniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    // Written in decimal, so a value read as 0x80000018 is saved back as -2147483624, which reads
    // as the same int.
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    // Writes "1" or "0", which ReadBool reads back.
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
