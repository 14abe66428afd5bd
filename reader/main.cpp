#include "application.h"
#include "buildconfig.h"
#include "exedir.h"
#include "lecternerror.h"
#include "messageboxes.h"
#include "readercommandline.h"
#include "documentopener.h"
#include "tfrmbrowser.h"
#include "translations.h"

#include <QDir>
#include <future>
#include <memory>

namespace {

// Answers --help or --version on the terminal and ends the program: they need no display.
void answerOnTerminalIfAsked(int &argc, char **argv, const QString &title)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (!ReaderCommandLine::asksOnlyForText(arguments))
        return;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(title);
    QCoreApplication::setApplicationVersion(QStringLiteral(LECTERN_VERSION));
    installTranslations(app);
    ReaderCommandLine(QCoreApplication::arguments(), QDir::currentPath());
}

} // namespace

int main(int argc, char *argv[])
{
    const QString title = QStringLiteral("Quellbrook Text to Speech");
    answerOnTerminalIfAsked(argc, argv, title);
    // The application object comes first: the thread that makes Qt's first object is the one
    // Qt takes for the main thread, and the engine's voice catalog is one. A catalog made
    // first left X events and the selection handled on the wrong thread, now and then.
    Application app(argc, argv, title);
    // --help and --version end here, before anything starts. The window works from the
    // program's directory: a file named on the command line is found from where the
    // program was started.
    const ReaderCommandLine commandLine(QCoreApplication::arguments(), QDir::currentPath());
    // The speech engine loads its voices while the window is built.
    auto engine = std::async(std::launch::async, &SpVoice::prepareEngine);
    std::unique_ptr<TfrmBrowser> frmBrowser;
    try {
        frmBrowser = std::make_unique<TfrmBrowser>(ExeDir());
    } catch (const LecternError &error) {
        // Without a speech engine there is nothing to show; the guide explains the install.
        Application::reportError(error.message());
        return 1;
    }
    frmBrowser->show();
    if (!commandLine.error().isEmpty())
        ShowErrorMessage(commandLine.error(), frmBrowser.get());
    else if (!commandLine.file().isEmpty())
        frmBrowser->documentOpener()->open(commandLine.file());
    return app.exec();
}
