#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The reader in the desktop's tray: its menu gives the speech commands and brings the
// window up or hides it, and its picture shows whether the reader is speaking.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    // `icon`: the program's; a speaking badge is drawn on it while it speaks.
    TrayIcon(const QIcon &icon, QObject *parent = nullptr);
    ~TrayIcon() override;

    // Whether the desktop shows a tray now.
    static bool isAvailable();

    void setSpeaking(bool speaking, bool paused);
    void setWindowShown(bool shown);
    // More of the program's commands, after the speech commands; they stay the program's.
    void addCommands(const QList<QAction *> &actions);
    // A line under the program's name in the tool tip ("Sleep in 14:32"); empty for none.
    void setNote(const QString &note);
    QString toolTip() const;

    QMenu *menu() const { return m_menu.get(); }
    QIcon icon() const;

    QAction *speakClipboardAction = nullptr;
    QAction *pauseResumeAction = nullptr;
    QAction *stopAction = nullptr;
    QAction *showHideAction = nullptr;
    QAction *quitAction = nullptr;

signals:
    void speakClipboardRequested();
    void pauseResumeRequested();
    void stopRequested();
    void showHideRequested();
    void quitRequested();

private:
    static QIcon withSpeakingBadge(const QIcon &icon);

    std::unique_ptr<QMenu> m_menu;
    QAction *m_windowCommands; // the separator above them
    QSystemTrayIcon *m_tray;
    QIcon m_idle;
    QIcon m_speaking;
};
