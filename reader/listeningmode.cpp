/*
 * Ties a reading session's state to a text edit. While the session is not Idle, the edit is
 * read-only but stays selectable, and an event filter turns plain Space into pause or resume and
 * swallows keys that would edit, emitting editRefused. The object is parented to the text edit, so
 * the two are destroyed together.
 */
#include "listeningmode.h"

#include "application.h"

#include <QKeyEvent>
#include <QTextEdit>

ListeningMode::ListeningMode(QTextEdit *textEdit, ReadingSession *session)
    : QObject(textEdit)
    , m_textEdit(textEdit)
    , m_session(session)
{
    connect(session, &ReadingSession::stateChanged, this, &ListeningMode::follow);
    textEdit->installEventFilter(this);
}

void ListeningMode::follow(ReadingSession::State state)
{
    m_listening = state != ReadingSession::State::Idle;
    m_textEdit->setReadOnly(m_listening);
    if (m_listening)
        m_textEdit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

bool ListeningMode::wouldEdit(const QKeyEvent *event)
{
    // Keys with Ctrl, Alt or Meta pass as shortcuts, such as Ctrl+C; Shift alone does not exempt a
    // key, so Shift+A is refused.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return !event->text().isEmpty() && event->text().at(0).isPrint();
    }
}

bool ListeningMode::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_listening || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
        // Errors are shown over the window, and the Space is consumed so it never reaches the
        // edit.
        reportErrors([this] {
            if (m_session->state() == ReadingSession::State::Paused)
                m_session->resume();
            else
                m_session->pause();
        }, m_textEdit->window());
        return true;
    }
    if (!wouldEdit(key))
        return false;
    emit editRefused();
    return true;
}
