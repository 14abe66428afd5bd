#pragma once

#include "readersettings.h"

#include <QObject>
#include <functional>
#include <memory>

class GlobalShortcut;
class MprisService;
class ReadingSession;
class TrayIcon;
class TfrmBrowser;

// Ties the reader window to the desktop: its media controls (MPRIS) run the window's
// speech commands and are told what the window reads and whether it does; a shortcut
// that works in every program speaks what is selected there; the tray icon gives the
// commands and keeps the reader running with its window closed, when the user wants.
class DesktopControls : public QObject
{
    Q_OBJECT

public:
    DesktopControls(TfrmBrowser *window, ReadingSession *session);
    ~DesktopControls() override;

    MprisService *mpris() const { return m_mpris; }
    // Null when the desktop offers no shortcuts for every program.
    GlobalShortcut *speakSelectionShortcut() const { return m_shortcut.get(); }

    TrayIcon *tray() const { return m_tray; }

    // Whether closing the window only hides it: the user keeps the reader in the tray,
    // there is a tray to find it in, and the user is not quitting.
    bool keepsRunningOnClose() const;
    // Closes the window and so ends the program, tray or not.
    void quit();

    // The desktop options in use.
    ReaderSettings::Desktop settings() const { return m_settings; }
    void apply(const ReaderSettings::Desktop &settings);

protected:
    // Follows the window being shown and hidden, for the tray's menu.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectMpris();
    void connectShortcut();
    void connectTray();
    void pauseOrResume();
    void showOrHide();
    // Shows in the options what became of the shortcut.
    void tellShortcutState();
    void tellSpeechState();
    // Runs a command as a user's action: its errors are shown in the window.
    void run(const std::function<void()> &command);

    TfrmBrowser *m_window;
    ReadingSession *m_session;
    MprisService *m_mpris;
    std::unique_ptr<GlobalShortcut> m_shortcut;
    TrayIcon *m_tray;
    bool m_quitting = false;
    ReaderSettings::Desktop m_settings;
};
