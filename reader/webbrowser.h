#pragma once

#include <QTextBrowser>

// A view of local HTML pages whose every navigation, asked for by the program or by a
// clicked link, is announced first and may be cancelled. Remote addresses are handed to
// the desktop's web browser, since the view renders local pages only.
class WebBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit WebBrowser(QWidget *parent = nullptr);

    void Navigate2(const QString &url);

signals:
    // Raised before each navigation; setting *cancel stops it.
    void BeforeNavigate2(const QString &url, bool *cancel);
    // Raised once a page has been loaded into the view.
    void DownloadComplete();

protected:
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void load(const QUrl &url);
    void markFocusedLink();
    void showNotFound(const QUrl &url);
};
