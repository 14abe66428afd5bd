#pragma once

#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// Answers every message box that appears while it lives, with its default button,
// and keeps their texts and icons, so a test can check what the user was told.
class MessageBoxCatcher : public QObject
{
    Q_OBJECT

public:
    MessageBoxCatcher();

    QStringList texts;
    QList<QMessageBox::Icon> icons;
    // The window each box belonged to (and so opened in front of), or nullptr.
    QList<QWidget *> owners;

private:
    void answerOpenBoxes();

    QTimer m_timer;
};
