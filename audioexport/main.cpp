#include "exportcommand.h"
#include "spvoice.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lectern-export"));
    // Only voices that render into files are of use here.
    SpVoice::prepareFileEngines();
    return ExportCommand::run(QCoreApplication::arguments());
}
