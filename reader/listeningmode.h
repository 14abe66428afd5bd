#pragma once

#include "readingsession.h"

#include <QObject>

class QKeyEvent;
class QTextEdit;

// While the text is read aloud (or held by Pause), the text area is for listening: it
// cannot be typed over, as the word being spoken is selected and one key would replace
// it. The caret still moves, and text can be selected and copied. Space pauses and
// resumes; a key that would change the text is refused with editRefused(). Stop gives
// the text back for editing.
class ListeningMode : public QObject
{
    Q_OBJECT

public:
    ListeningMode(QTextEdit *textEdit, ReadingSession *session);

signals:
    void editRefused();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(ReadingSession::State state);
    static bool wouldEdit(const QKeyEvent *event);

    QTextEdit *m_textEdit;
    ReadingSession *m_session;
    bool m_listening = false;
};
