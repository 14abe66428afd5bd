#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the desktop's web browser while it lives: keeps the http and https
// addresses handed to QDesktopServices::openUrl() instead of opening them.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    UrlCatcher();
    ~UrlCatcher() override;

    QList<QUrl> urls;

public slots:
    // Called by QDesktopServices, by name.
    void open(const QUrl &url);
};
