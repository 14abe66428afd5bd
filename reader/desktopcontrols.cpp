/*
 * Connects three desktop services to the reader's actions. MPRIS requests and tray commands
 * trigger the same QActions as the menus. The session's state changes are sent back to both
 * services, through tellSpeechState. The global shortcut, which may be null, triggers Speak
 * Selection. Its state, together with the keys from apply(), becomes a message through
 * shortcutStateChanged. An event filter on the window tells the tray whether the window is shown.
 * quit() marks the close as a real quit, so keepsRunningOnClose() answers false while it runs.
 */
#include "desktopcontrols.h"

#include "foreground.h"
#include "globalshortcut.h"
#include "mprisservice.h"
#include "readeractions.h"
#include "readingsession.h"
#include "trayicon.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

DesktopControls::DesktopControls(QWidget *window, ReadingSession *session, const ReaderActions *actions)
    : m_window(window)
    , m_session(session)
    , m_actions(actions)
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
    const auto run = [this](ReaderActions::Command command) {
        // Looks the action up once, at connection, and captures the pointer.
        return [action = m_actions->action(command)] { action->trigger(); };
    };
    connect(m_mpris, &MprisService::playRequested, this, run(ReaderActions::Speak));
    // The Pause command toggles; the desktop's Pause only pauses.
    connect(m_mpris, &MprisService::pauseRequested, this, [this] {
        if (m_session->state() != ReadingSession::State::Paused)
            m_actions->action(ReaderActions::Pause)->trigger();
    });
    connect(m_mpris, &MprisService::stopRequested, this, run(ReaderActions::Stop));
    // The desktop's Next and Previous skip forward and go back one sentence; they do not change
    // chapter.
    connect(m_mpris, &MprisService::nextRequested, this, run(ReaderActions::SkipForward));
    connect(m_mpris, &MprisService::previousRequested, this, run(ReaderActions::BackOneSentence));
    connect(m_mpris, &MprisService::raiseRequested, this, &DesktopControls::bringUp);
    connect(m_mpris, &MprisService::quitRequested, this, &DesktopControls::quit);
    connect(m_session, &ReadingSession::stateChanged, this, &DesktopControls::tellSpeechState);
    // Sends the state once at start, before any stateChanged has come.
    tellSpeechState();
}

void DesktopControls::connectShortcut()
{
    // With no shortcut, nothing is connected, and tellShortcutState reports it unavailable.
    if (!m_shortcut)
        return;
    connect(m_shortcut.get(), &GlobalShortcut::activated, m_actions->action(ReaderActions::SpeakSelection), &QAction::trigger);
    connect(m_shortcut.get(), &GlobalShortcut::stateChanged, this, &DesktopControls::tellShortcutState);
}

void DesktopControls::connectTray()
{
    connect(m_tray, &TrayIcon::speakClipboardRequested, m_actions->action(ReaderActions::SpeakClipboard), &QAction::trigger);
    connect(m_tray, &TrayIcon::pauseResumeRequested, this, &DesktopControls::pauseOrResume);
    connect(m_tray, &TrayIcon::stopRequested, m_actions->action(ReaderActions::Stop), &QAction::trigger);
    m_tray->addCommands({m_actions->action(ReaderActions::PreviousChapter), m_actions->action(ReaderActions::NextChapter)});
    connect(m_tray, &TrayIcon::showHideRequested, this, &DesktopControls::showOrHide);
    connect(m_tray, &TrayIcon::quitRequested, this, &DesktopControls::quit);
    m_window->installEventFilter(this);
}

bool DesktopControls::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        m_tray->setWindowShown(event->type() == QEvent::Show);
    // Only watches: the event goes on to the window as before.
    return QObject::eventFilter(watched, event);
}

// Speak goes on from where a paused reading was held.
void DesktopControls::pauseOrResume()
{
    const bool paused = m_session->state() == ReadingSession::State::Paused;
    m_actions->action(paused ? ReaderActions::Speak : ReaderActions::Pause)->trigger();
}

void DesktopControls::showOrHide()
{
    // A minimized window counts as hidden, so the tray command brings it up instead of hiding it.
    if (m_window->isVisible() && !m_window->isMinimized()) {
        m_window->hide();
        return;
    }
    bringUp();
}

void DesktopControls::bringUp()
{
    m_window->show();
    bringToFront(m_window);
}

bool DesktopControls::keepsRunningOnClose() const
{
    // All three must hold; without a tray, closing always ends the program.
    return m_settings.keepInTray && !m_quitting && TrayIcon::isAvailable();
}

void DesktopControls::quit()
{
    // The flag is set only while close() runs, so keepsRunningOnClose() answers false for any call
    // made during that close, and follows the settings again after it.
    m_quitting = true;
    m_window->close();
    m_quitting = false;
}

void DesktopControls::apply(const ReaderSettings::Desktop &settings)
{
    m_settings = settings;
    if (m_shortcut)
        m_shortcut->setShortcut(settings.speakSelection);
    // Runs even without a shortcut, so the settings page still hears that none is available.
    tellShortcutState();
}

void DesktopControls::setVoiceName(const QString &voice)
{
    m_voice = voice;
    tellSpeechState();
}

// The checks go in order, and only the first that applies is reported. Availability comes first,
// since the later checks call m_shortcut. The problem stays empty when none applies.
void DesktopControls::tellShortcutState()
{
    QString problem;
    // The keys as text for the user and for comparing with desktopKeys(), which gives the
    // desktop's own form.
    const QString keys = m_settings.speakSelection.toString(QKeySequence::NativeText);
    const bool available = m_shortcut && m_shortcut->state() != GlobalShortcut::State::Unavailable;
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
    emit shortcutStateChanged(available, problem);
}

void DesktopControls::tellSpeechState()
{
    // The title and the voice are sent again on every state change, as well as when the voice
    // changes.
    m_mpris->setMetadata(m_session->title(), m_voice);
    const ReadingSession::State state = m_session->state();
    // The tray gets speaking and paused apart; both are false when idle.
    m_tray->setSpeaking(state == ReadingSession::State::Speaking, state == ReadingSession::State::Paused);
    // Each of the three states maps to one MPRIS playback status.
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
