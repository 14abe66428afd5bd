/*
 * Every 20 ms, finds visible input dialogs, records each one's label and echo mode, then accepts
 * it with the next queued answer or rejects it when none remain.
 */
#include "inputdialogcatcher.h"

#include <QApplication>
#include <QInputDialog>

InputDialogCatcher::InputDialogCatcher(const QStringList &answers)
    : m_answers(answers)
{
    connect(&m_timer, &QTimer::timeout, this, &InputDialogCatcher::answerOpenDialogs);
    m_timer.start(20);
}

void InputDialogCatcher::answerOpenDialogs()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QInputDialog *>(widget);
        if (!dialog || !dialog->isVisible())
            continue;
        labels << dialog->labelText();
        echoModes << dialog->textEchoMode();
        if (m_answers.isEmpty()) {
            dialog->reject();
        } else {
            // Answers are used one per dialog, in the order the dialogs are found.
            dialog->setTextValue(m_answers.takeFirst());
            dialog->accept();
        }
    }
}
