#pragma once

#include <QClipboard>
#include <QObject>
#include <QString>
#include <functional>

class ClipboardWatcher;
class DocumentOpener;
class QTextCursor;
class QTextEdit;
class ReadingSession;

// Reads aloud what the user copies or selects in other programs: each new copy the
// clipboard watcher finds, and the selection or the clipboard on request. A document
// opened from a file is never replaced by a copy: the copy is read aside, and the document
// is read again after it. Any other text gives way to what is read, as one step for Undo.
class ClipboardReading : public QObject
{
    Q_OBJECT

public:
    ClipboardReading(QTextEdit *textEdit, ReadingSession *session, const DocumentOpener *opener, QObject *parent);

    // The text of a copy made since the last one taken, or an empty string.
    QString takeNewCopy();
    // What is on the clipboard now is not new.
    void ignoreCurrentCopy();
    // Reads a copy taken with takeNewCopy().
    void speakCopy(const QString &text);

    // What is selected in any program (the primary selection), in place of the text.
    void speakSelection();
    // What is on the clipboard, the same way.
    void speakClipboard();

    // Replaces the whole text as one step that Undo takes back.
    void replaceText(const QString &text);

signals:
    // A note for the status bar; an empty one clears the last.
    void status(const QString &text);

private:
    void speakClipboardText(QClipboard::Mode mode, const QString &nothing);
    void replaceWithCopy();
    // Replaces the whole text with what `insert` puts at the cursor selecting it, as one step.
    void replaceAll(const std::function<void(QTextCursor &)> &insert);

    QTextEdit *m_textEdit;
    ReadingSession *m_session;
    const DocumentOpener *m_opener;
    ClipboardWatcher *m_watcher;
};
