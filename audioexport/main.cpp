#include "exportcommand.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lectern-export"));
    const int status = ExportCommand::run(QCoreApplication::arguments());
    // The voice list waits, as it goes, for the desktop speech service to finish listing
    // its voices, which takes seconds and is of no use here: those voices cannot render.
    std::fflush(nullptr);
    std::quick_exit(status);
}
