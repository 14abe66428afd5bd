#include "webbrowser.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QFocusEvent>

WebBrowser::WebBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        Navigate2(source().resolved(link).toString());
    });
}

// The link Tab reached is selected, and drawn with a dotted frame in the text's colour that
// vanishes where a page or a style sheet sets other colours: it is filled in the selection's.
void WebBrowser::markFocusedLink()
{
    QList<QTextEdit::ExtraSelection> marks;
    if (hasFocus() && textCursor().hasSelection()) {
        QTextEdit::ExtraSelection mark{textCursor(), QTextCharFormat()};
        mark.format.setBackground(palette().brush(QPalette::Active, QPalette::Highlight));
        mark.format.setForeground(palette().brush(QPalette::Active, QPalette::HighlightedText));
        marks.append(mark);
    }
    setExtraSelections(marks);
}

// Tab moves between the links.
bool WebBrowser::focusNextPrevChild(bool next)
{
    const bool moved = QTextBrowser::focusNextPrevChild(next);
    markFocusedLink();
    return moved;
}

// Tab into the page reaches its first link.
void WebBrowser::focusInEvent(QFocusEvent *event)
{
    QTextBrowser::focusInEvent(event);
    markFocusedLink();
}

void WebBrowser::focusOutEvent(QFocusEvent *event)
{
    QTextBrowser::focusOutEvent(event);
    setExtraSelections({});
}

void WebBrowser::Navigate2(const QString &url)
{
    bool cancel = false;
    emit BeforeNavigate2(url, &cancel);
    if (cancel)
        return;
    load(QUrl(url));
}

void WebBrowser::load(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        QDesktopServices::openUrl(url);
        return;
    }
    if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isFile())
        showNotFound(url);
    else
        setSource(url);
    emit DownloadComplete();
}

void WebBrowser::showNotFound(const QUrl &url)
{
    setHtml(QStringLiteral("<p><b>This page cannot be found.</b><br>%1</p>")
                .arg(url.toDisplayString().toHtmlEscaped()));
}
