#include "desktopcontrols.h"

#include "application.h"
#include "mprisservice.h"
#include "tfrmbrowser.h"

#include <QComboBox>

DesktopControls::DesktopControls(TfrmBrowser *window)
    : m_window(window)
    , m_mpris(new MprisService(this))
{
    connectMpris();
}

DesktopControls::~DesktopControls() = default;

void DesktopControls::connectMpris()
{
    connect(m_mpris, &MprisService::playRequested, this, [this] { run(&TfrmBrowser::Speak); });
    connect(m_mpris, &MprisService::pauseRequested, this, [this] { run(&TfrmBrowser::Pause); });
    connect(m_mpris, &MprisService::stopRequested, this, [this] { run(&TfrmBrowser::Stop); });
    connect(m_mpris, &MprisService::nextRequested, this, [this] { run(&TfrmBrowser::SkipForward); });
    connect(m_mpris, &MprisService::previousRequested, this, [this] { run(&TfrmBrowser::BackOneSentence); });
    connect(m_mpris, &MprisService::raiseRequested, this, [this] {
        m_window->show();
        m_window->ForceForeground();
    });
    connect(m_mpris, &MprisService::quitRequested, m_window, &QWidget::close);
    connect(m_window, &TfrmBrowser::speechStateChanged, this, &DesktopControls::tellSpeechState);
    connect(m_window->cbVoices, &QComboBox::currentTextChanged, this, &DesktopControls::tellSpeechState);
    tellSpeechState();
}

void DesktopControls::tellSpeechState()
{
    m_mpris->setMetadata(m_window->readingTitle(), m_window->cbVoices->currentText());
    switch (m_window->speechState()) {
    case TfrmBrowser::SpeechState::Speaking:
        m_mpris->setStatus(MprisService::Status::Playing);
        break;
    case TfrmBrowser::SpeechState::Paused:
        m_mpris->setStatus(MprisService::Status::Paused);
        break;
    case TfrmBrowser::SpeechState::Stopped:
        m_mpris->setStatus(MprisService::Status::Stopped);
        break;
    }
}

void DesktopControls::run(void (TfrmBrowser::*command)())
{
    reportErrors([this, command] { (m_window->*command)(); }, m_window);
}
