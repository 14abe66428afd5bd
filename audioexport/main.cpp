#include "exportcommand.h"
#include "spvoice.h"

#include <QGuiApplication>
#include <QLoggingCategory>

int main(int argc, char *argv[])
{
    // Documents are laid out in text documents, whose fonts need a GUI application; the
    // offscreen platform gives one with no display, so the converter runs anywhere.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The converter reports on standard error itself; Qt's own notes there (such as a
    // missing XDG_RUNTIME_DIR on a server) are not the user's concern. QT_LOGGING_RULES
    // still turns them on.
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("lectern-export"));
    // Only voices that render into files are of use here.
    SpVoice::prepareFileEngines();
    return ExportCommand::run(QGuiApplication::arguments());
}
