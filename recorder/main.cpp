/*
 * Starts the application and runs the recorder window until its event loop ends.
 */
#include "application.h"
#include "tform1.h"

int main(int argc, char *argv[])
{
    Application app(argc, argv, QStringLiteral("Pelvane MP3 Recorder"));
    TForm1 form1;
    form1.show();
    return app.exec();
}
