#include "tfrmstart.h"

TfrmStart::TfrmStart(QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Install Speech Engine"));
    move(203, 62);
    resize(639, 655);
}
