#include "shelllaunch.h"

#include "desktopentry.h"
#include "exedir.h"
#include "lecternerror.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

namespace {

// The texts are marked for lupdate where they are used.
QString translated(const char *text)
{
    return QCoreApplication::translate("ShellLaunch", text);
}

void openInBrowser(const QStringList &parameters)
{
    const QUrl address(parameters.value(0), QUrl::StrictMode);
    if (!address.isValid())
        throw LecternError(translated(QT_TRANSLATE_NOOP("ShellLaunch", "\"%1\" is not a web address: %2")).arg(parameters.value(0), address.errorString()));
    if (!QDesktopServices::openUrl(address))
        throw LecternError(translated(QT_TRANSLATE_NOOP("ShellLaunch", "No web browser could be started to open %1")).arg(address.toDisplayString()));
}

// Started on its own, so that it outlives this program; the error says why it did not start.
void startProgram(const QString &program, const QStringList &arguments, const QString &directory)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(directory);
    if (!process.startDetached())
        throw LecternError(translated(QT_TRANSLATE_NOOP("ShellLaunch", "%1 could not be started: %2")).arg(QDir::toNativeSeparators(program), process.errorString()));
}

void openInTextEditor(const QStringList &parameters, const QString &directory)
{
    const QString filePath = QDir(directory).absoluteFilePath(parameters.value(0));
    const auto editor = DesktopEntry::defaultFor(QStringLiteral("text/plain"));
    if (!editor)
        throw LecternError(translated(QT_TRANSLATE_NOOP("ShellLaunch", "No text editor is set up on this computer to open %1")).arg(QDir::toNativeSeparators(filePath)));
    startProgram(editor->program(), editor->argumentsFor(filePath), directory);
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

void ShellLaunch(QWidget *owner, const QString &file, const QStringList &parameters,
                 const QString &directory, int show)
{
    Q_UNUSED(owner);
    Q_UNUSED(show);
    if (file.compare(QLatin1String("iexplore.exe"), Qt::CaseInsensitive) == 0)
        openInBrowser(parameters);
    else if (file.compare(QLatin1String("notepad.exe"), Qt::CaseInsensitive) == 0)
        openInTextEditor(parameters, directory);
    else
        startProgram(programPath(file, directory), parameters, directory);
}
