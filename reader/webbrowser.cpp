#include "webbrowser.h"

#include <QDesktopServices>
#include <QFileInfo>

WebBrowser::WebBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        Navigate2(source().resolved(link).toString());
    });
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
