/*
 * Points the XDG data and config variables into a temporary directory through ScopedEnvironment.
 * registerTextEditor then writes a desktop entry and a plain-text listing there, so that lookups
 * see only what the test registered.
 */
#include "isolateddesktop.h"

#include "testfiles.h"

#include <QDir>
#include <QFile>

IsolatedDesktop::IsolatedDesktop()
{
    // Both DIRS variables point at a "none" path that nothing here creates, so the system-wide
    // directories drop out of the search.
    const QList<QPair<const char *, QString>> directories{
        {"XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data"))},
        {"XDG_DATA_DIRS", m_dir.filePath(QStringLiteral("none"))},
        {"XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config"))},
        {"XDG_CONFIG_DIRS", m_dir.filePath(QStringLiteral("none"))},
    };
    for (const auto &[name, path] : directories)
        m_environment.set(name, QFile::encodeName(path));
}

IsolatedDesktop::~IsolatedDesktop() = default;

bool IsolatedDesktop::registerTextEditor(const QString &exec, Listing listing)
{
    const QString applications = m_dir.filePath(QStringLiteral("data/applications"));
    const QString config = m_dir.filePath(QStringLiteral("config"));
    // Gives up before writing anything if the temporary directory is invalid or either
    // subdirectory cannot be made.
    if (!m_dir.isValid() || !QDir().mkpath(applications) || !QDir().mkpath(config))
        return false;
    if (!writeFile(applications + QStringLiteral("/test-editor.desktop"),
                   "[Desktop Entry]\nType=Application\nName=Editor\nExec=" + exec.toUtf8() + '\n'))
        return false;
    const QByteArray choice = "text/plain=missing.desktop;test-editor.desktop;\n";
    // UserChoice writes mimeapps.list under config with a [Default Applications] group;
    // InstalledCache writes mimeinfo.cache under data/applications with a [MIME Cache] group.
    if (listing == UserChoice)
        return writeFile(config + QStringLiteral("/mimeapps.list"), "[Default Applications]\n" + choice);
    return writeFile(applications + QStringLiteral("/mimeinfo.cache"), "[MIME Cache]\n" + choice);
}
