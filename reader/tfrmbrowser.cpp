#include "tfrmbrowser.h"

TfrmBrowser::TfrmBrowser(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Quellbrook Text To Speech"));
    move(236, 148);
    setFixedSize(670, 481);
}
