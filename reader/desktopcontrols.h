#pragma once

#include "readersettings.h"

#include <QObject>
#include <memory>

class GlobalShortcut;
class MprisService;
class QWidget;
class ReaderActions;
class ReadingSession;
class TrayIcon;

// Ties the reader to the desktop: its media controls (MPRIS) and its tray icon run the
// reader's actions and are told what the session reads and whether it does; a shortcut
// that works in every program speaks what is selected there; the tray keeps the reader
// running with its window closed, when the user wants.
class DesktopControls : public QObject
{
    Q_OBJECT

public:
    // `window`: the reader's main window, which the tray and the media controls show,
    // hide and close.
    DesktopControls(QWidget *window, ReadingSession *session, const ReaderActions *actions);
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

    // The name of the voice reading, as the desktop shows it.
    void setVoiceName(const QString &voice);

signals:
    // What became of the shortcut for the selected text: whether the desktop offers such
    // shortcuts, and what stands in its way (empty when nothing).
    void shortcutStateChanged(bool available, const QString &problem);

protected:
    // Follows the window being shown and hidden, for the tray's menu.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectMpris();
    void connectShortcut();
    void connectTray();
    void pauseOrResume();
    void showOrHide();
    void bringUp();
    void tellShortcutState();
    void tellSpeechState();

    QWidget *m_window;
    ReadingSession *m_session;
    const ReaderActions *m_actions;
    MprisService *m_mpris;
    std::unique_ptr<GlobalShortcut> m_shortcut;
    TrayIcon *m_tray;
    bool m_quitting = false;
    ReaderSettings::Desktop m_settings;
    QString m_voice;
};
