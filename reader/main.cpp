#include "application.h"
#include "exedir.h"
#include "lecternerror.h"
#include "messageboxes.h"
#include "readercommandline.h"
#include "tfrmbrowser.h"

#include <QDir>
#include <future>
#include <memory>

int main(int argc, char *argv[])
{
    // The application object comes first: the thread that makes Qt's first object is the one
    // Qt takes for the main thread, and the engine's voice catalog is one. A catalog made
    // first left X events and the selection handled on the wrong thread, now and then.
    Application app(argc, argv, QStringLiteral("Quellbrook Text to Speech"));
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
        frmBrowser->OpenDocument(commandLine.file());
    return app.exec();
}
