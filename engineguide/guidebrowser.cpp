/*
 * A QTextBrowser for the guide that reloads a page it already shows and, only when switched on,
 * takes dropped local files. showableDrop() filters a drag through kindOf(), both drag events
 * accept by it, and dropEvent() shows the file by its kind. setRegisterAsDropTarget() sets
 * m_dropTarget and the viewport's acceptance of drops together.
 */
#include "guidebrowser.h"

#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QMimeDatabase>
#include <QScrollBar>

GuideBrowser::GuideBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenExternalLinks(true);
    // Nothing may be dropped on the page until the guide asks for it.
    viewport()->setAcceptDrops(false);
}

void GuideBrowser::Navigate2(const QUrl &url)
{
    // Setting the address it already shows would keep the old text: read it again.
    if (source() == url)
        reload();
    else
        setSource(url);
    // Each navigation starts at the top, whether it reloads or not.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void GuideBrowser::setRegisterAsDropTarget(bool on)
{
    m_dropTarget = on;
    viewport()->setAcceptDrops(on);
}

bool GuideBrowser::registerAsDropTarget() const
{
    return m_dropTarget;
}

GuideBrowser::FileKind GuideBrowser::kindOf(const QString &filePath)
{
    const QFileInfo file(filePath);
    if (!file.isFile() || !file.isReadable())
        return FileKind::Unshowable;
    // The picture test reads the file's content and comes first. The page types come before plain
    // text, as HTML and Markdown also count as text/plain.
    if (!QImageReader::imageFormat(filePath).isEmpty())
        return FileKind::Picture;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    if (type.inherits(QStringLiteral("text/html")) || type.inherits(QStringLiteral("text/markdown")))
        return FileKind::Page;
    // Anything else would show as a screen of garbage: only text is taken.
    return type.inherits(QStringLiteral("text/plain")) ? FileKind::PlainText : FileKind::Unshowable;
}

QString GuideBrowser::showableDrop(const QMimeData *data) const
{
    // Empty unless drops are on and the drag carries exactly one address, a local file of a
    // showable kind.
    if (!m_dropTarget || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().constFirst();
    if (!url.isLocalFile() || kindOf(url.toLocalFile()) == FileKind::Unshowable)
        return {};
    return url.toLocalFile();
}

void GuideBrowser::dragEnterEvent(QDragEnterEvent *event)
{
    if (showableDrop(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void GuideBrowser::dragMoveEvent(QDragMoveEvent *event)
{
    // Qt asks again as the drag moves; answering as dragEnterEvent() does keeps the cursor and the
    // drop in step.
    if (showableDrop(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void GuideBrowser::dropEvent(QDropEvent *event)
{
    const QString filePath = showableDrop(event->mimeData());
    if (filePath.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    switch (kindOf(filePath)) {
    case FileKind::Page:
        Navigate2(QUrl::fromLocalFile(filePath));
        break;
    case FileKind::PlainText:
        showPlainText(filePath);
        break;
    case FileKind::Picture:
        showPicture(filePath);
        break;
    case FileKind::Unshowable:
        break;
    }
}

void GuideBrowser::showPlainText(const QString &filePath)
{
    // Shown as it is: a text file that happens to hold "<b>" is not a page.
    QFile file(filePath);
    // The file is read as UTF-8; one that cannot be opened leaves the view as it was.
    if (file.open(QIODevice::ReadOnly))
        setPlainText(QString::fromUtf8(file.readAll()));
}

void GuideBrowser::showPicture(const QString &filePath)
{
    const QUrl url = QUrl::fromLocalFile(filePath);
    // The address is fully percent-encoded and then HTML-escaped, so no character of the path can
    // end the src attribute.
    setHtml(QStringLiteral("<p align=\"center\"><img src=\"%1\"></p>").arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped()));
}
