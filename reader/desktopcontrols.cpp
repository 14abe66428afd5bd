#include "desktopcontrols.h"

#include "application.h"
#include "globalshortcut.h"
#include "mprisservice.h"
#include "tfrmbrowser.h"
#include "tfrmoptions.h"

#include <QComboBox>

DesktopControls::DesktopControls(TfrmBrowser *window)
    : m_window(window)
    , m_mpris(new MprisService(this))
    , m_shortcut(GlobalShortcut::create())
{
    connectMpris();
    connectShortcut();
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

void DesktopControls::connectShortcut()
{
    m_window->frmOptions()->setShortcutAvailable(m_shortcut != nullptr);
    if (!m_shortcut)
        return;
    connect(m_shortcut.get(), &GlobalShortcut::activated, this, [this] { run(&TfrmBrowser::SpeakSelection); });
    connect(m_shortcut.get(), &GlobalShortcut::stateChanged, this, &DesktopControls::tellShortcutState);
}

void DesktopControls::apply(const ReaderSettings::Desktop &settings)
{
    m_settings = settings;
    if (m_shortcut)
        m_shortcut->setShortcut(settings.speakSelection);
    tellShortcutState();
}

void DesktopControls::tellShortcutState()
{
    QString problem;
    const QString keys = m_settings.speakSelection.toString(QKeySequence::NativeText);
    if (!m_shortcut) {
        problem = QStringLiteral("This desktop offers no shortcuts that work in every program.");
    } else if (m_shortcut->state() == GlobalShortcut::State::Taken) {
        problem = QStringLiteral("%1 is in use by another program; pick another.").arg(keys);
    } else if (m_shortcut->state() == GlobalShortcut::State::Unsupported) {
        problem = QStringLiteral("%1 cannot work in every program; pick another.").arg(keys);
    }
    m_window->frmOptions()->setShortcutProblem(problem);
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
