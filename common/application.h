#pragma once

#include <QApplication>
#include <functional>

// How the programs handle errors:
// - Code that fails throws LecternError, with the cause in its text.
// - A user's action (a menu item, a button, a link, a timer tick) catches at its slot
//   through reportErrors(), which shows the error box there and then, in front of the
//   window the action came from; the program goes on.
// - Where the user is deliberately not told (the toolbar page's commands, the guide's
//   printing), the action runs through ignoreErrors(), and the caller says why.
// - Application::notify() catches what still escapes an event handler, as a last resort.

// Runs `action`; returns false when it failed, after showing why in an error box owned
// by `owner` (or the active window).
bool reportErrors(const std::function<void()> &action, QWidget *owner = nullptr);
// Runs `action` and drops any error it raises.
void ignoreErrors(const std::function<void()> &action);

// The application object of the three programs.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv, const QString &title);

    bool notify(QObject *receiver, QEvent *event) override;

    static void reportError(const QString &text);
};
