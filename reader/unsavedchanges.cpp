/*
 * Decides whether the shown text counts as edited by the user and asks before an edited text goes.
 * The event filter raises a flag while the text area handles the user's keys, mouse and drops, and
 * `byUser` raises another while a user command runs; an undo command added during either marks the
 * document with a property. A document counts as edited only when it is modified and carries that
 * mark, and `editedChanged` reports each change of this.
 */
#include "unsavedchanges.h"

#include "application.h"
#include "documentsaver.h"
#include "showndocuments.h"

#include <QEvent>
#include <QMessageBox>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// Kept on each document, so Undo back to an earlier one brings back whether it was edited.
const char *const UserEdited = "lecternUserEdited";

} // namespace

UnsavedChanges::UnsavedChanges(QWidget *window, QTextEdit *textEdit, ShownDocuments *documents, DocumentSaver *saver)
    : QObject(window)
    , m_window(window)
    , m_textEdit(textEdit)
    , m_saver(saver)
{
    textEdit->installEventFilter(this);
    // Mouse presses and drops arrive at the viewport rather than at the text edit itself, so both
    // are watched.
    textEdit->viewport()->installEventFilter(this);
    connect(documents, &ShownDocuments::documentReplaced, this, &UnsavedChanges::followShownDocument);
    // Connects the document shown now and reports its state at once.
    followShownDocument();
}

bool UnsavedChanges::isEdited() const
{
    const QTextDocument *document = m_textEdit->document();
    // A document the program filled is modified but unmarked, so it counts as unedited.
    return document->isModified() && document->property(UserEdited).toBool();
}

void UnsavedChanges::followShownDocument()
{
    QTextDocument *document = m_textEdit->document();
    // UniqueConnection stops a document shown again from being connected twice; documents shown
    // earlier stay connected.
    connect(document, &QTextDocument::undoCommandAdded, this, &UnsavedChanges::undoCommandAdded, Qt::UniqueConnection);
    connect(document, &QTextDocument::modificationChanged, this, &UnsavedChanges::tellEdited, Qt::UniqueConnection);
    tellEdited();
}

void UnsavedChanges::undoCommandAdded()
{
    QTextDocument *document = m_textEdit->document();
    // Commands from a document no longer shown, or made while neither flag is set, leave the mark
    // alone.
    if (sender() != document || !(m_userInput || m_userAction))
        return;
    document->setProperty(UserEdited, true);
    tellEdited();
}

void UnsavedChanges::tellEdited()
{
    emit editedChanged(isEdited());
}

// Input is handled right after the filter lets it through: the edits it makes are the
// user's until the event loop comes back.
bool UnsavedChanges::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (!m_userInput) {
            m_userInput = true;
            // The queued call runs once control is back in the event loop, after the text area has
            // handled the event; the guard posts only one reset at a time.
            QMetaObject::invokeMethod(this, [this] { m_userInput = false; }, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    // Never consumes the event.
    return QObject::eventFilter(watched, event);
}

bool UnsavedChanges::maySetAside()
{
    if (!isEdited())
        return true;
    QMessageBox box(QMessageBox::Warning, m_window->windowTitle(), tr("The text was changed. Do you want to save it?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_window);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save: {
        bool saved = false;
        // When the save does not complete, `saved` stays false and the text is kept.
        reportErrors([this, &saved] { saved = m_saver->save(); }, m_window);
        return saved;
    }
    case QMessageBox::Discard:
        return true;
    // Cancel, or closing the box, keeps the text.
    default:
        return false;
    }
}
