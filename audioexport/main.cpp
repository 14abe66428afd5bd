#include "exportcommand.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lectern-export"));
    return ExportCommand::run(QCoreApplication::arguments());
}
