#include "readercommandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QUrl>

ReaderCommandLine::ReaderCommandLine(const QStringList &arguments, const QString &startDirectory)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("ReaderCommandLine", "Reads text and documents aloud."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QCoreApplication::translate("ReaderCommandLine", "A document to open"),
                                 QStringLiteral("[file]"));
    if (!parser.parse(arguments)) {
        m_error = parser.errorText();
        return;
    }
    if (parser.isSet(help))
        parser.showHelp();
    if (parser.isSet(version))
        parser.showVersion();
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return;
    // A desktop entry may hand over a file:// address instead of a path.
    const QUrl url(files.constFirst());
    const QString file = url.isLocalFile() ? url.toLocalFile() : files.constFirst();
    m_file = QDir(startDirectory).absoluteFilePath(file);
}
