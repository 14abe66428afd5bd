/*
 * Builds a QCommandLineParser that knows --help, --version and one optional file, either to check
 * only whether the text options were asked for or to turn the arguments into an absolute file path
 * or an error text. Each use makes its own parser. In the constructor a parse error is kept before
 * help or version are looked at, and showHelp() and showVersion() end the process, so a file is
 * only taken from arguments that parsed and asked for neither.
 */
#include "readercommandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QUrl>

struct ReaderCommandLine::Options
{
    Options()
        : help(parser.addHelpOption())
        , version(parser.addVersionOption())
    {
        parser.setApplicationDescription(QCoreApplication::translate("ReaderCommandLine", "Reads text and documents aloud."));
        parser.addPositionalArgument(QStringLiteral("file"), QCoreApplication::translate("ReaderCommandLine", "A document to open"),
                                     QStringLiteral("[file]"));
    }

    // The parser must be declared before help and version, since their initialisers call it and
    // members are built in declaration order.
    QCommandLineParser parser;
    const QCommandLineOption help;
    const QCommandLineOption version;
};

bool ReaderCommandLine::asksOnlyForText(const QStringList &arguments)
{
    Options options;
    // Arguments that fail to parse give false, so the constructor runs and reports the error.
    return options.parser.parse(arguments) && (options.parser.isSet(options.help) || options.parser.isSet(options.version));
}

ReaderCommandLine::ReaderCommandLine(const QStringList &arguments, const QString &startDirectory)
{
    Options options;
    QCommandLineParser &parser = options.parser;
    if (!parser.parse(arguments)) {
        m_error = parser.errorText();
        return;
    }
    if (parser.isSet(options.help))
        parser.showHelp();
    if (parser.isSet(options.version))
        parser.showVersion();
    // Only the first positional argument is used; any more are ignored.
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return;
    // A desktop entry may hand over a file:// address instead of a path.
    const QUrl url(files.constFirst());
    const QString file = url.isLocalFile() ? url.toLocalFile() : files.constFirst();
    // A relative name is joined to the start directory, so "notes.txt" started from "/tmp" gives
    // "/tmp/notes.txt"; an absolute path is kept as it is.
    m_file = QDir(startDirectory).absoluteFilePath(file);
}
