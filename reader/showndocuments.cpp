#include "showndocuments.h"

#include "sealedtextdocument.h"

#include <QAbstractUndoItem>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

// The step at the bottom of a loaded document's Undo: it shows the document it replaced.
class ShownDocuments::SwapBack : public QAbstractUndoItem
{
public:
    SwapBack(ShownDocuments *owner, Shown replaced)
        : m_owner(owner)
        , m_replaced(std::move(replaced))
    {
    }

    void undo() override { m_owner->showNow(m_replaced); }
    // Once undone, the loaded document is shown no more, so nothing can redo in it.
    void redo() override {}

private:
    ShownDocuments *m_owner;
    Shown m_replaced;
};

ShownDocuments::ShownDocuments(QTextEdit *textEdit)
    : QObject(textEdit)
    , m_textEdit(textEdit)
{
    // The text area's first document is its own child, which it would delete when another
    // takes its place; a copy that the shared pointer owns takes its place instead. The copy
    // is sealed, as every document shown is: HTML pasted into it names files too.
    m_shown.document = std::make_shared<SealedTextDocument>();
    if (!textEdit->document()->isEmpty()) {
        QTextCursor(m_shown.document.get()).insertFragment(QTextDocumentFragment(textEdit->document()));
        m_shown.document->clearUndoRedoStacks();
    }
    textEdit->setDocument(m_shown.document.get());
}

ShownDocuments::~ShownDocuments() = default;

void ShownDocuments::show(std::shared_ptr<QTextDocument> document, const Source &source)
{
    document->appendUndoItem(new SwapBack(this, m_shown));
    document->setModified(false);
    showNow({std::move(document), source});
}

void ShownDocuments::showNow(Shown shown)
{
    // The document shown until now may be the one whose Undo is running; it is let go of
    // once that has returned.
    QMetaObject::invokeMethod(this, [replaced = std::move(m_shown)] {}, Qt::QueuedConnection);
    m_shown = std::move(shown);
    // The font may have been zoomed while the document was not shown; the text area sets
    // it on its own document only when it changes.
    if (m_shown.document->defaultFont() != m_textEdit->font())
        m_shown.document->setDefaultFont(m_textEdit->font());
    m_textEdit->setDocument(m_shown.document.get());
    emit documentReplaced();
}
