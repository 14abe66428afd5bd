#pragma once

#include <QApplication>

// The application object of the three programs. An error that escapes an event
// handler ends that handler only: its text is shown in an error box and the
// program goes on.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv, const QString &title);

    bool notify(QObject *receiver, QEvent *event) override;

    static void reportError(const QString &text);
};
