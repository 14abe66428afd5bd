#pragma once

#include <QString>
#include <QStringList>

class QWidget;

constexpr int SW_SHOWNORMAL = 1;

// Opens `file` with `parameters` and `directory` as working directory, without a
// shell and without building a command string, and does not wait:
// - "iexplore.exe" opens the address in its first parameter in the desktop's web browser;
// - "notepad.exe" opens the file in its first parameter in the desktop's editor for
//   plain text;
// - any other name (".exe" dropped) is a program, in `directory` unless its path is
//   given, started detached with the parameters as its arguments.
// Throws LecternError, saying why, when nothing could be started.
void ShellLaunch(QWidget *owner, const QString &file, const QStringList &parameters,
                 const QString &directory, int show = SW_SHOWNORMAL);
