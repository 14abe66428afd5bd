#include "application.h"
#include "tfrmstart.h"

int main(int argc, char *argv[])
{
    Application app(argc, argv, QStringLiteral("Install Speech Engine"));
    TfrmStart frmStart;
    frmStart.show();
    return app.exec();
}
