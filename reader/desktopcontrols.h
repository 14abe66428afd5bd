#pragma once

#include "readersettings.h"

#include <QObject>
#include <memory>

class GlobalShortcut;
class MprisService;
class TfrmBrowser;

// Ties the reader window to the desktop: its media controls (MPRIS) run the window's
// speech commands and are told what the window reads and whether it does; a shortcut
// that works in every program speaks what is selected there.
class DesktopControls : public QObject
{
    Q_OBJECT

public:
    explicit DesktopControls(TfrmBrowser *window);
    ~DesktopControls() override;

    MprisService *mpris() const { return m_mpris; }
    // Null when the desktop offers no shortcuts for every program.
    GlobalShortcut *speakSelectionShortcut() const { return m_shortcut.get(); }

    // The desktop options in use.
    ReaderSettings::Desktop settings() const { return m_settings; }
    void apply(const ReaderSettings::Desktop &settings);

private:
    void connectMpris();
    void connectShortcut();
    // Shows in the options what became of the shortcut.
    void tellShortcutState();
    void tellSpeechState();
    // Runs a command of the window as a user's action: its errors are shown there.
    void run(void (TfrmBrowser::*command)());

    TfrmBrowser *m_window;
    MprisService *m_mpris;
    std::unique_ptr<GlobalShortcut> m_shortcut;
    ReaderSettings::Desktop m_settings;
};
