#pragma once

#include <QObject>

class QKeyEvent;
class QTextEdit;

// Tab is a character in a text area: Ctrl+Tab and Ctrl+Shift+Tab move the focus on from it
// to the next or previous control, as in other editors.
class TabOutOfText : public QObject
{
    Q_OBJECT

public:
    explicit TabOutOfText(QTextEdit *textEdit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool leave(const QKeyEvent *key);

    QTextEdit *m_textEdit;
};
