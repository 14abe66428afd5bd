#pragma once

#include <QString>
#include <QStringList>

// The reader's command line: an optional document to open, --help and --version.
class ReaderCommandLine
{
public:
    // Parses `arguments` (the program's name first); a relative file name is taken from
    // `startDirectory`, where the program was started. --help and --version print their
    // text and end the program.
    ReaderCommandLine(const QStringList &arguments, const QString &startDirectory);

    // Whether `arguments` ask for --help or --version, which are answered without a window
    // (and so without a display).
    static bool asksOnlyForText(const QStringList &arguments);

    // The document to open, as an absolute path; empty for none.
    QString file() const { return m_file; }
    // What was wrong with the arguments; empty when nothing was.
    QString error() const { return m_error; }

private:
    struct Options;
    QString m_file;
    QString m_error;
};
