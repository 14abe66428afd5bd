#pragma once

#include <QStringList>
#include <QTimer>

// Answers every input dialog that appears while it lives with the next of `answers`
// (cancelling it when none is left), and keeps the dialogs' labels and echo modes.
class InputDialogCatcher : public QObject
{
    Q_OBJECT

public:
    explicit InputDialogCatcher(const QStringList &answers);

    QStringList labels;
    QList<int> echoModes; // QLineEdit::EchoMode of each

private:
    void answerOpenDialogs();

    QStringList m_answers;
    QTimer m_timer;
};
