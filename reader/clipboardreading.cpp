#include "clipboardreading.h"

#include "clipboardwatcher.h"
#include "documentopener.h"
#include "readingsession.h"

#include <QApplication>
#include <QMimeData>
#include <QTextDocumentFragment>
#include <QTextEdit>

ClipboardReading::ClipboardReading(QTextEdit *textEdit, ReadingSession *session, const DocumentOpener *opener, QObject *parent)
    : QObject(parent)
    , m_textEdit(textEdit)
    , m_session(session)
    , m_opener(opener)
    , m_watcher(new ClipboardWatcher(this))
{
}

QString ClipboardReading::takeNewCopy()
{
    return m_watcher->takeNewCopy();
}

void ClipboardReading::ignoreCurrentCopy()
{
    m_watcher->ignoreCurrent();
}

void ClipboardReading::speakCopy(const QString &text)
{
    if (m_opener->file().isEmpty()) {
        replaceWithCopy();
        m_session->speak();
    } else {
        m_session->readAside(text);
        emit status(tr("Reading the copied text: %1").arg(m_session->title()));
    }
}

void ClipboardReading::speakSelection()
{
    speakClipboardText(QClipboard::Selection, QStringLiteral("Nothing is selected to speak: select some text in any program first."));
}

void ClipboardReading::speakClipboard()
{
    speakClipboardText(QClipboard::Clipboard, QStringLiteral("There is no text on the clipboard to speak."));
}

void ClipboardReading::speakClipboardText(QClipboard::Mode mode, const QString &nothing)
{
    const QString text = QApplication::clipboard()->text(mode);
    if (text.trimmed().isEmpty()) {
        emit status(nothing);
        return;
    }
    // One step for Undo, as a copy spoken from the clipboard is.
    replaceText(text);
    m_session->speakRange(0, m_session->textLength());
}

// As a paste over everything, formatting and all, and one step for Undo: Ctrl+Z brings the
// earlier text back. The text area may be read-only for listening, which a paste heeds.
void ClipboardReading::replaceWithCopy()
{
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    replaceAll([copied](QTextCursor &cursor) {
        if (copied && copied->hasHtml())
            cursor.insertFragment(QTextDocumentFragment::fromHtml(copied->html()));
        else if (copied)
            cursor.insertText(copied->text(), QTextCharFormat());
    });
}

void ClipboardReading::replaceText(const QString &text)
{
    replaceAll([&text](QTextCursor &cursor) { cursor.insertText(text, QTextCharFormat()); });
}

// A note on the file opened last no longer holds.
void ClipboardReading::replaceAll(const std::function<void(QTextCursor &)> &insert)
{
    emit status(QString());
    QTextCursor cursor(m_textEdit->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    insert(cursor);
    cursor.endEditBlock();
}
