#pragma once

#include "documentformat.h"

#include <QObject>
#include <QString>
#include <memory>

class QTextDocument;
class QTextEdit;

// The document a text area shows, and where it came from. A loaded document takes the
// place of the shown one without being copied into it: copying a book into the text
// area's own document held the window for seconds and laid the whole book out at once,
// while a document of its own is laid out a part at a time as the window idles. Undo in
// the new document brings back the one it replaced, as it was, with its own Undo steps.
class ShownDocuments : public QObject
{
    Q_OBJECT

public:
    // Where a shown document's text came from; no file for a text typed, pasted or read
    // from the clipboard.
    struct Source
    {
        QString file;
        DocumentFormat format = DocumentFormat::PlainText;
        QString title;
    };

    // Takes over the document `textEdit` shows now; it has no file.
    explicit ShownDocuments(QTextEdit *textEdit);
    ~ShownDocuments() override;

    // Shows `document`, which must belong to this thread, in place of the shown one.
    void show(std::shared_ptr<QTextDocument> document, const Source &source);
    const Source &source() const { return m_shown.source; }

signals:
    // Another document is shown: after show(), and after Undo brought back an earlier one.
    void documentReplaced();

private:
    struct Shown
    {
        std::shared_ptr<QTextDocument> document;
        Source source;
    };
    class SwapBack;

    void showNow(Shown shown);

    QTextEdit *m_textEdit;
    Shown m_shown;
};
