#include "readingplaces.h"

#include <QUrl>

namespace {

const QString Places = QStringLiteral("Places");
// The key of the text from no file; a file's key is its path, which begins with '/'.
const QString UnsavedText = QStringLiteral("Text");

} // namespace

ReadingPlaces::ReadingPlaces(const QString &configFileName)
    : m_file(configFileName)
{
}

// A path may hold '=', ';' and '[', which the file's lines give a meaning to.
QString ReadingPlaces::key(const QString &file)
{
    return file.isEmpty() ? UnsavedText : QString::fromLatin1(QUrl::toPercentEncoding(file, "/"));
}

std::optional<int> ReadingPlaces::find(const QString &file, const TextSnapshot &text) const
{
    // "<position> <digest of the text>"
    const QStringList stored = m_file.ReadString(Places, key(file), QString()).split(QLatin1Char(' '));
    if (stored.size() != 2 || stored.at(1) != text.digest)
        return std::nullopt;
    const int position = IniFile::parseInteger(stored.at(0), -1);
    if (position < 0 || position >= text.length)
        return std::nullopt;
    return position;
}

void ReadingPlaces::remember(const QString &file, const TextSnapshot &text, int position)
{
    m_file.WriteString(Places, key(file), QStringLiteral("%1 %2").arg(position).arg(text.digest));
}

void ReadingPlaces::forget(const QString &file)
{
    m_file.WriteString(Places, key(file), QString());
}
