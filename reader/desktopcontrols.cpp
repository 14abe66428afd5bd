#include "desktopcontrols.h"

#include "application.h"
#include "globalshortcut.h"
#include "mprisservice.h"
#include "readingsession.h"
#include "tfrmbrowser.h"
#include "tfrmoptions.h"
#include "trayicon.h"

#include <QComboBox>
#include <QEvent>

DesktopControls::DesktopControls(TfrmBrowser *window, ReadingSession *session)
    : m_window(window)
    , m_session(session)
    , m_mpris(new MprisService(this))
    , m_shortcut(GlobalShortcut::create())
    , m_tray(new TrayIcon(window->windowIcon(), this))
{
    connectMpris();
    connectShortcut();
    connectTray();
}

DesktopControls::~DesktopControls() = default;

void DesktopControls::connectMpris()
{
    connect(m_mpris, &MprisService::playRequested, this, [this] { run([this] { m_session->speak(); }); });
    connect(m_mpris, &MprisService::pauseRequested, this, [this] { run([this] { m_session->pause(); }); });
    connect(m_mpris, &MprisService::stopRequested, this, [this] { run([this] { m_session->stop(); }); });
    connect(m_mpris, &MprisService::nextRequested, this, [this] { run([this] { m_session->skipForward(); }); });
    connect(m_mpris, &MprisService::previousRequested, this, [this] { run([this] { m_session->backOneSentence(); }); });
    connect(m_mpris, &MprisService::raiseRequested, this, [this] {
        m_window->show();
        m_window->ForceForeground();
    });
    connect(m_mpris, &MprisService::quitRequested, this, &DesktopControls::quit);
    connect(m_session, &ReadingSession::stateChanged, this, &DesktopControls::tellSpeechState);
    connect(m_window->cbVoices, &QComboBox::currentTextChanged, this, &DesktopControls::tellSpeechState);
    tellSpeechState();
}

void DesktopControls::connectShortcut()
{
    if (!m_shortcut)
        return;
    connect(m_shortcut.get(), &GlobalShortcut::activated, this, [this] { run([this] { m_window->SpeakSelection(); }); });
    connect(m_shortcut.get(), &GlobalShortcut::stateChanged, this, &DesktopControls::tellShortcutState);
}

void DesktopControls::connectTray()
{
    connect(m_tray, &TrayIcon::speakClipboardRequested, this, [this] { run([this] { m_window->SpeakClipboard(); }); });
    connect(m_tray, &TrayIcon::pauseResumeRequested, this, &DesktopControls::pauseOrResume);
    connect(m_tray, &TrayIcon::stopRequested, this, [this] { run([this] { m_session->stop(); }); });
    connect(m_tray, &TrayIcon::showHideRequested, this, &DesktopControls::showOrHide);
    connect(m_tray, &TrayIcon::quitRequested, this, &DesktopControls::quit);
    m_window->installEventFilter(this);
}

bool DesktopControls::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        m_tray->setWindowShown(event->type() == QEvent::Show);
    return QObject::eventFilter(watched, event);
}

void DesktopControls::pauseOrResume()
{
    if (m_session->state() == ReadingSession::State::Paused)
        run([this] { m_session->speak(); });
    else
        run([this] { m_session->pause(); });
}

void DesktopControls::showOrHide()
{
    if (m_window->isVisible() && !m_window->isMinimized()) {
        m_window->hide();
        return;
    }
    m_window->show();
    m_window->ForceForeground();
}

bool DesktopControls::keepsRunningOnClose() const
{
    return m_settings.keepInTray && !m_quitting && TrayIcon::isAvailable();
}

void DesktopControls::quit()
{
    m_quitting = true;
    m_window->close();
    m_quitting = false;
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
    const bool available = m_shortcut && m_shortcut->state() != GlobalShortcut::State::Unavailable;
    m_window->frmOptions()->setShortcutAvailable(available);
    if (!available) {
        problem = tr("This desktop offers no shortcuts that work in every program.");
    } else if (m_shortcut->state() == GlobalShortcut::State::Unassigned) {
        problem = tr("Give “Speak the selected text” a key in the desktop's shortcut settings.");
    } else if (!m_shortcut->desktopKeys().isEmpty() && m_shortcut->desktopKeys() != keys) {
        // The desktop decides the keys; the combination chosen here was only a wish.
        problem = tr("The desktop runs it with %1; change that in the desktop's shortcut settings.").arg(m_shortcut->desktopKeys());
    } else if (m_shortcut->state() == GlobalShortcut::State::Taken) {
        problem = tr("%1 is in use by another program; pick another.").arg(keys);
    } else if (m_shortcut->state() == GlobalShortcut::State::Unsupported) {
        problem = tr("%1 cannot work in every program; pick another.").arg(keys);
    }
    m_window->frmOptions()->setShortcutProblem(problem);
}

void DesktopControls::tellSpeechState()
{
    m_mpris->setMetadata(m_window->readingTitle(), m_window->cbVoices->currentText());
    const ReadingSession::State state = m_session->state();
    m_tray->setSpeaking(state == ReadingSession::State::Speaking, state == ReadingSession::State::Paused);
    switch (state) {
    case ReadingSession::State::Speaking:
        m_mpris->setStatus(MprisService::Status::Playing);
        break;
    case ReadingSession::State::Paused:
        m_mpris->setStatus(MprisService::Status::Paused);
        break;
    case ReadingSession::State::Idle:
        m_mpris->setStatus(MprisService::Status::Stopped);
        break;
    }
}

void DesktopControls::run(const std::function<void()> &command)
{
    reportErrors(command, m_window);
}
