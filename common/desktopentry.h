#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The launch command of a freedesktop.org desktop entry ("*.desktop").
class DesktopEntry
{
public:
    // The entry of the application the desktop opens files of `mimeType` with:
    // the user's and the system's mimeapps.list defaults first, then the
    // mimeinfo.cache of the installed applications.
    static std::optional<DesktopEntry> defaultFor(const QString &mimeType);

    // Reads the entry in `path`; nothing when it has no usable Exec line.
    static std::optional<DesktopEntry> load(const QString &path);

    // The program and arguments that open `filePath`, the Exec line's field
    // codes replaced as the desktop entry rules say.
    QString program() const;
    QStringList argumentsFor(const QString &filePath) const;

    // Splits an Exec value into its arguments, undoing its quoting.
    static QStringList splitExec(const QString &exec);

private:
    QStringList m_exec;
};
