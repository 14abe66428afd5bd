/*
 * Every 20 ms, finds visible message boxes, records each one's text, icon and parent widget, and
 * closes it.
 */
#include "messageboxcatcher.h"

#include <QApplication>

MessageBoxCatcher::MessageBoxCatcher()
{
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxCatcher::answerOpenBoxes);
    m_timer.start(20);
}

void MessageBoxCatcher::answerOpenBoxes()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (!box || !box->isVisible())
            continue;
        texts << box->text();
        icons << box->icon();
        owners << box->parentWidget();
        // done() closes the box with the Ok result whatever buttons it shows.
        box->done(QMessageBox::Ok);
    }
}
