#include "shelllaunch.h"

#include "desktopentry.h"
#include "exedir.h"
#include "lecternerror.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

namespace {

bool openInBrowser(const QStringList &parameters)
{
    const QUrl address(parameters.value(0), QUrl::StrictMode);
    return address.isValid() && QDesktopServices::openUrl(address);
}

bool openInTextEditor(const QStringList &parameters, const QString &directory)
{
    const QString filePath = QDir(directory).absoluteFilePath(parameters.value(0));
    const auto editor = DesktopEntry::defaultFor(QStringLiteral("text/plain"));
    if (!editor)
        throw LecternError(QStringLiteral("No text editor is set up on this computer to open %1")
                               .arg(QDir::toNativeSeparators(filePath)));
    return QProcess::startDetached(editor->program(), editor->argumentsFor(filePath), directory);
}

// A program named without a path is looked for in the working directory given (the
// programs pass their own directory), else beside this program.
QString programPath(const QString &file, const QString &directory)
{
    QString name = file;
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    if (QDir::isAbsolutePath(name))
        return name;
    return directory.isEmpty() ? ExeDir() + name : QDir(directory).absoluteFilePath(name);
}

} // namespace

bool ShellLaunch(QWidget *owner, const QString &file, const QStringList &parameters,
                 const QString &directory, int show)
{
    Q_UNUSED(owner);
    Q_UNUSED(show);
    if (file.compare(QLatin1String("iexplore.exe"), Qt::CaseInsensitive) == 0)
        return openInBrowser(parameters);
    if (file.compare(QLatin1String("notepad.exe"), Qt::CaseInsensitive) == 0)
        return openInTextEditor(parameters, directory);
    return QProcess::startDetached(programPath(file, directory), parameters, directory);
}
