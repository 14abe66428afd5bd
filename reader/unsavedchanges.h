#pragma once

#include <QObject>
#include <QScopedValueRollback>

class DocumentSaver;
class QTextEdit;
class ShownDocuments;

// Whether the user edited the shown text since it was opened or saved, and the question
// before such a text goes: Save, Discard or Cancel. Only what the user types, pastes or
// drops into the text area is an edit; text the program puts there (an opened document,
// a copy the clipboard watcher reads, the selection spoken) is not, so closing after
// listening asks nothing.
class UnsavedChanges : public QObject
{
    Q_OBJECT

public:
    UnsavedChanges(QWidget *window, QTextEdit *textEdit, ShownDocuments *documents, DocumentSaver *saver);

    bool isEdited() const;
    // Asks the user what becomes of an edited text; whether it may go now (saved or
    // discarded). A text that is not edited may always go. A failed save is reported and
    // keeps the text.
    bool maySetAside();
    // Runs `edit`, the user's own change of the text (a paste from the menu), as an edit.
    // Kept apart from the input flag: a menu's own event loop clears that one before the
    // user picks Paste.
    template<typename Edit>
    void byUser(Edit edit)
    {
        const QScopedValueRollback<bool> userAction(m_userAction, true);
        edit();
    }

signals:
    // Edited or no longer.
    void editedChanged(bool edited);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followShownDocument();
    void undoCommandAdded();
    void tellEdited();

    QWidget *m_window;
    QTextEdit *m_textEdit;
    DocumentSaver *m_saver;
    bool m_userInput = false; // the text area is handling the user's input now
    bool m_userAction = false; // running a command the user gave, such as the menu's Paste
};
