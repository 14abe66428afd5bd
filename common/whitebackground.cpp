#include "whitebackground.h"

#include <QPalette>
#include <QWidget>

void SetWhiteBackground(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    // Some controls (check boxes) fill their background from another role.
    palette.setColor(widget->backgroundRole(), Qt::white);
    // Dark text whatever the desktop's theme: a dark theme's light text vanishes on white.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::darkGray);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
