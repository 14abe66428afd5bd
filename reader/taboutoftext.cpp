/*
 * Ctrl+Tab and Ctrl+Shift+Tab pressed in the text area move the focus forward or back along the
 * focus chain to the next widget that is visible, enabled and takes Tab focus, and the key press
 * is consumed; every other key goes on to the text area.
 */
#include "taboutoftext.h"

#include <QKeyEvent>
#include <QTextEdit>

TabOutOfText::TabOutOfText(QTextEdit *textEdit)
    : QObject(textEdit)
    , m_textEdit(textEdit)
{
    textEdit->installEventFilter(this);
}

bool TabOutOfText::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textEdit && event->type() == QEvent::KeyPress)
        return leave(static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

// Whether the key moved the focus on.
bool TabOutOfText::leave(const QKeyEvent *key)
{
    const bool forward = key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier;
    const bool backward = key->key() == Qt::Key_Backtab && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    if (!forward && !backward)
        return false;
    // If no other widget qualifies, the walk comes round to the text area itself and ends there:
    // the focus stays put, but the key is still consumed.
    QWidget *next = m_textEdit;
    do
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    while (next != m_textEdit && !((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()));
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
