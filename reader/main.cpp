#include "application.h"
#include "tfrmbrowser.h"

int main(int argc, char *argv[])
{
    Application app(argc, argv, QStringLiteral("Quellbrook Text to Speech"));
    TfrmBrowser frmBrowser;
    frmBrowser.show();
    return app.exec();
}
