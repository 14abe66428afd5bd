/*
 * Keeps the recent-file list in ten numbered keys of config.dat's [RecentFiles] section,
 * rebuilding the list from the file on every call. add() and remove() edit the list that files()
 * reads and hand it to store().
 */
#include "recentfiles.h"

namespace {

const QString Section = QStringLiteral("RecentFiles");

QString keyFor(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

} // namespace

RecentFiles::RecentFiles(const QString &settingsFileName)
    : m_file(settingsFileName)
{
}

QStringList RecentFiles::files() const
{
    QStringList files;
    for (int index = 0; index < MaximumCount; ++index) {
        const QString file = m_file.ReadString(Section, keyFor(index), QString());
        // Empty keys and repeats are skipped, so gaps close up: File1=a, File2 empty, File3=a,
        // File4=b reads as a, b.
        if (!file.isEmpty() && !files.contains(file))
            files.append(file);
    }
    return files;
}

void RecentFiles::add(const QString &fileName)
{
    QStringList list = files();
    list.removeAll(fileName);
    list.prepend(fileName);
    // Cut back to ten, so the oldest entry falls off when an eleventh is added.
    store(list.mid(0, MaximumCount));
}

void RecentFiles::remove(const QStringList &fileNames)
{
    QStringList list = files();
    for (const QString &fileName : fileNames)
        list.removeAll(fileName);
    store(list);
}

// Keys past the list's end are written empty: the file keeps no key it does not need to.
void RecentFiles::store(const QStringList &files)
{
    for (int index = 0; index < MaximumCount; ++index) {
        const QString value = files.value(index);
        // Keys already holding the value are not written, so a store that changes nothing leaves
        // the file untouched.
        if (m_file.ReadString(Section, keyFor(index), QString()) != value)
            m_file.WriteString(Section, keyFor(index), value);
    }
}
