#include "tform1.h"

TForm1::TForm1(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Pelvane MP3 Recorder"));
    setFixedSize(330, 74);
}
