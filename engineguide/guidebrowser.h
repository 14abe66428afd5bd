#pragma once

#include <QTextBrowser>

// The guide's page view. Local pages are shown in it; remote addresses go to the
// desktop's web browser. Once registered as a drop target, local files dropped on it
// are shown in it: pages, plain text and pictures.
class GuideBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit GuideBrowser(QWidget *parent = nullptr);

    // Shows `url` read afresh from its file, from its top, even if it is showing already.
    void Navigate2(const QUrl &url);

    void setRegisterAsDropTarget(bool on);
    bool registerAsDropTarget() const;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    enum class FileKind { Unshowable, Page, PlainText, Picture };
    static FileKind kindOf(const QString &filePath);
    // The one local file a drag carries that this view can show; empty otherwise.
    QString showableDrop(const QMimeData *data) const;
    void showPlainText(const QString &filePath);
    void showPicture(const QString &filePath);

    bool m_dropTarget = false;
};
