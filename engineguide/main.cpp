/*
 * Shows the guide window for the program's folder and runs the event loop.
 */
#include "application.h"
#include "exedir.h"
#include "tfrmstart.h"

int main(int argc, char *argv[])
{
    Application app(argc, argv, QStringLiteral("Install Speech Engine"));
    TfrmStart frmStart(ExeDir());
    frmStart.show();
    return app.exec();
}
