#pragma once

#include <QObject>

class MprisService;
class TfrmBrowser;

// Ties the reader window to the desktop: its media controls (MPRIS) run the window's
// speech commands and are told what the window reads and whether it does.
class DesktopControls : public QObject
{
    Q_OBJECT

public:
    explicit DesktopControls(TfrmBrowser *window);
    ~DesktopControls() override;

    MprisService *mpris() const { return m_mpris; }

private:
    void connectMpris();
    void tellSpeechState();
    // Runs a command of the window as a user's action: its errors are shown there.
    void run(void (TfrmBrowser::*command)());

    TfrmBrowser *m_window;
    MprisService *m_mpris;
};
