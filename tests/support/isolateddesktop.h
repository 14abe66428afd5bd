#pragma once

#include "scopedenvironment.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// While it lives, the desktop this process sees knows only the programs a test
// registers: the XDG data and config directories point into a temporary directory.
// The environment is put back when it goes.
class IsolatedDesktop
{
public:
    // Where the desktop learns which program opens plain text: the user's choice in
    // mimeapps.list, or the installed programs' mimeinfo.cache.
    enum Listing { UserChoice, InstalledCache };

    IsolatedDesktop();
    ~IsolatedDesktop();
    Q_DISABLE_COPY_MOVE(IsolatedDesktop)

    // Makes the program that `exec` (a desktop entry's Exec line) runs the text editor.
    // The listing names an uninstalled editor first, as a desktop may, so the lookup
    // has to pass over it.
    [[nodiscard]] bool registerTextEditor(const QString &exec, Listing listing);

private:
    QTemporaryDir m_dir;
    ScopedEnvironment m_environment;
};
