#include "clipboardwatcher.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <utility>

ClipboardWatcher::ClipboardWatcher(QObject *parent)
    : QObject(parent)
{
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &ClipboardWatcher::clipboardChanged);
    ignoreCurrent();
}

void ClipboardWatcher::ignoreCurrent()
{
    m_taken = currentText();
}

// A new copy may hold the text taken last: it is new all the same. One made here is
// taken at once. The window system may tell of the copy found at start once more, a
// moment after: that is no new copy.
void ClipboardWatcher::clipboardChanged()
{
    const bool toldAgain = std::exchange(m_fromStart, false) && currentText() == m_taken;
    if (QApplication::clipboard()->ownsClipboard())
        ignoreCurrent();
    else if (!toldAgain)
        m_taken.clear();
}

QString ClipboardWatcher::currentText()
{
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    return copied ? copied->text() : QString();
}

QString ClipboardWatcher::takeNewCopy()
{
    QClipboard *clipboard = QApplication::clipboard();
    const QMimeData *copied = clipboard->mimeData();
    const QString text = copied ? copied->text() : QString();
    if (text.toUcs4().size() <= 1 || text == m_taken)
        return QString();
    m_taken = text;
    if (clipboard->ownsClipboard() || copied->data(QStringLiteral("x-kde-passwordManagerHint")) == "secret")
        return QString();
    return text;
}
