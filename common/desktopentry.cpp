/*
 * Finds and reads freedesktop desktop entries to open a file. defaultFor() searches mimeapps.list
 * files, first in the config locations and then in the data ones, and falls back to
 * mimeinfo.cache. From each list it takes the first desktop file that load() accepts. load() reads
 * the Exec value, undoes its escapes and splits it into words. argumentsFor() then replaces the
 * field codes with the file.
 */
#include "desktopentry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace {

// The value of `key` in `[group]` of an ini-like desktop file, or a null string.
QString readDesktopValue(const QString &path, const QString &group, const QString &key)
{
    QFile file(path);
    // An unreadable or missing file yields a null string, which the callers treat as having no
    // entries.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Any group header ends the current group. If the group appears twice, both sections are
        // searched.
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == header;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // The first matching key wins. Localised keys such as "Exec[de]" and commented lines never
        // equal the key, and `equals > 0` skips lines that begin with '='.
        if (equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

QStringList applicationDirs()
{
    QStringList dirs;
    // The directories follow QStandardPaths order, so the user's data location comes before the
    // system ones.
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        dirs << dir + QLatin1String("/applications");
    return dirs;
}

QString locateDesktopFile(const QString &name)
{
    for (const QString &dir : applicationDirs()) {
        const QString path = dir + QLatin1Char('/') + name;
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

std::optional<DesktopEntry> firstLoadable(const QString &list)
{
    // Empty items are skipped, so "a.desktop;;b.desktop;" gives two names. A name that is missing
    // or unloadable moves the search on to the next one.
    for (const QString &name : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString path = locateDesktopFile(name.trimmed());
        if (path.isEmpty())
            continue;
        if (auto entry = DesktopEntry::load(path))
            return entry;
    }
    return std::nullopt;
}

// General escapes of desktop-file string values.
QString unescapeValue(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A lone backslash at the end is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        // Other escapes keep their backslash. For example, "\\\\" stays two backslashes, which
        // splitExec reduces to one inside quotes.
        default: out += QLatin1Char('\\'); out += next; break;
        }
    }
    return out;
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::defaultFor(const QString &mimeType)
{
    QStringList listFiles;
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        listFiles << dir + QLatin1String("/mimeapps.list");
    for (const QString &dir : applicationDirs())
        listFiles << dir + QLatin1String("/mimeapps.list");
    for (const QString &listFile : listFiles) {
        const QString defaults = readDesktopValue(listFile, QStringLiteral("Default Applications"), mimeType);
        if (auto entry = firstLoadable(defaults))
            return entry;
    }
    for (const QString &dir : applicationDirs()) {
        const QString cached = readDesktopValue(dir + QLatin1String("/mimeinfo.cache"),
                                                QStringLiteral("MIME Cache"), mimeType);
        if (auto entry = firstLoadable(cached))
            return entry;
    }
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntry::load(const QString &path)
{
    const QString exec = readDesktopValue(path, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
    DesktopEntry entry;
    entry.m_exec = splitExec(unescapeValue(exec));
    // An entry without Exec words is refused. This keeps m_exec non-empty, which program() relies
    // on.
    if (entry.m_exec.isEmpty())
        return std::nullopt;
    return entry;
}

QStringList DesktopEntry::splitExec(const QString &exec)
{
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool inArgument = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            // Inside quotes a backslash takes the next character literally. Outside quotes a
            // backslash is kept as an ordinary character.
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                current += exec.at(++i);
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            // A quote starts an argument even if nothing follows, so `""` gives an empty argument.
            // For example, `app "my file" x` gives app, my file and x.
            quoted = true;
            inArgument = true;
        } else if (c.isSpace()) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments << current;
    return arguments;
}

QString DesktopEntry::program() const
{
    // Relies on m_exec being non-empty, as load() ensures.
    return m_exec.first();
}

QStringList DesktopEntry::argumentsFor(const QString &filePath) const
{
    QStringList arguments;
    bool fileGiven = false;
    // The first word is the program and is skipped here.
    for (const QString &word : m_exec.mid(1)) {
        if (word == QLatin1String("%f") || word == QLatin1String("%F")) {
            arguments << filePath;
            fileGiven = true;
        } else if (word == QLatin1String("%u") || word == QLatin1String("%U")) {
            arguments << QUrl::fromLocalFile(filePath).toString();
            fileGiven = true;
        } else if (word.size() == 2 && word.startsWith(QLatin1Char('%'))) {
            continue; // %i, %c, %k and the deprecated codes stand for nothing we pass
        } else {
            // Each "%%" becomes a literal "%".
            arguments << QString(word).replace(QLatin1String("%%"), QLatin1String("%"));
        }
    }
    // When the Exec line names no file code, the file is appended at the end. For example, "viewer
    // --new" gives --new followed by the file.
    if (!fileGiven)
        arguments << filePath;
    return arguments;
}
