/*
 * Drives the reader's tray icon in-process. Each test builds a ReaderFixture from configuration
 * text through start(), takes the window and its tray, works the tray's actions, and checks the
 * reading session, the window and the saved settings. TrayOwner holds the X tray selection for as
 * long as it lives, as a desktop panel would. Tests that need a tray therefore create it before
 * start(), so that TrayIcon::isAvailable() already sees it. cleanup() stops speech before the
 * fixture is destroyed.
 */
#include "desktopcontrols.h"
#include "readeractions.h"
#include "readerfixture.h"
#include "sleeptimer.h"
#include "testenvironment.h"
#include "trayicon.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QMenu>
#include <QProcess>
#include <QTextBlock>
#include <QTextEdit>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

// Another X client owning the tray selection, as a desktop's panel does: to Qt the
// desktop then has a tray. It embeds nothing.
class TrayOwner
{
public:
    // Opens its own X connection, creates a 1×1 input-only window on the first screen's root, and
    // makes that window the owner of the tray selection atom. It returns true only if reading the
    // owner back names that window. On a failed connection or atom lookup it returns false, and
    // the destructor still closes the connection.
    bool take()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return false;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        const char name[] = "_NET_SYSTEM_TRAY_S0";
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, false, std::strlen(name), name), nullptr);
        if (!atom)
            return false;
        // The claim is only trusted after the owner is read back below; that reply also comes
        // after the server has handled this request.
        xcb_set_selection_owner(m_connection, window, atom->atom, XCB_CURRENT_TIME);
        xcb_get_selection_owner_reply_t *owner =
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, atom->atom), nullptr);
        const bool owned = owner && owner->owner == window;
        // Both replies are allocated by xcb and released with free(); free on a null owner does
        // nothing.
        std::free(owner);
        std::free(atom);
        return owned;
    }

    // Disconnecting destroys the window, so the server drops the selection and the next test
    // starts without a tray.
    ~TrayOwner()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

private:
    xcb_connection_t *m_connection = nullptr;
};

// The tray icon's menu runs the reader's commands, its picture shows whether the reader
// speaks, and with "Keep running in the tray" closing the window only hides it.
class TestTrayIcon : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void menuRunsTheCommandsAndTheIconShowsSpeech();
    void menuGoesByChaptersAndTheTipTellsTheSleepTimer();
    void closingTheWindow_data();
    void closingTheWindow();
    void quitEndsTheReaderKeptInTheTray();

private:
    void start(const QByteArray &configDat);
    // Sends the window a close as the window manager does; whether it closed.
    bool closeWindow();
    // A SelectedVoice key in the saved configuration is taken as the sign that settings were
    // written; start() never supplies one.
    bool settingsSaved() const { return m_reader->configDat().contains("SelectedVoice"); }

    std::unique_ptr<ReaderFixture> m_reader;
    // w and m_tray point into the fixture and are valid only between start() and cleanup().
    TfrmBrowser *w = nullptr;
    TrayIcon *m_tray = nullptr;
};

// Every run starts with clipboard watching off and a fixed voice rate. configDat is appended after
// [Options], so callers add their own sections such as [Desktop].
void TestTrayIcon::start(const QByteArray &configDat)
{
    m_reader = std::make_unique<ReaderFixture>("[Options]\nWatchClipboard=0\nVoiceRate=4\n" + configDat);
    QVERIFY(m_reader->start());
    w = m_reader->window();
    m_tray = w->desktopControls()->tray();
}

void TestTrayIcon::cleanup()
{
    // Speech is stopped while the window still exists, before the fixture that owns it goes.
    if (w)
        w->session()->stop();
    m_reader.reset();
    w = nullptr;
}

bool TestTrayIcon::closeWindow()
{
    // A QCloseEvent starts out accepted, so false means the window's handler ignored it and the
    // window lives on.
    QCloseEvent close;
    QCoreApplication::sendEvent(w, &close);
    return close.isAccepted();
}

void TestTrayIcon::menuRunsTheCommandsAndTheIconShowsSpeech()
{
    start(QByteArray());
    // The idle picture is captured before any speech, as the reference for the later states.
    const QImage idle = m_tray->icon().pixmap(32).toImage();
    QVERIFY(!m_tray->stopAction->isEnabled());
    QVERIFY(!m_tray->pauseResumeAction->isEnabled());

    const QString copied = QStringLiteral("Copied in another program, and read from the tray.");
    // xclip copies from a separate process, so the clipboard belongs to another X client.
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
    QVERIFY2(xclip.waitForStarted(), "xclip is needed to copy as another program");
    xclip.write(copied.toUtf8());
    xclip.closeWriteChannel();
    QVERIFY(xclip.waitForFinished(5000));
    // As between a copy and a click on the menu, the reader hears of the new owner.
    QTRY_COMPARE(QApplication::clipboard()->text(), copied);

    // Speaking the clipboard first puts its text in the editor; the session reaches Speaking only
    // later, hence QTRY.
    m_tray->speakClipboardAction->trigger();
    QCOMPARE(w->reText->toPlainText(), copied);
    QTRY_COMPARE(w->session()->state(), ReadingSession::State::Speaking);
    QVERIFY(m_tray->icon().pixmap(32).toImage() != idle);
    QVERIFY(m_tray->stopAction->isEnabled());

    // Pause and resume change state at once, and a paused reader shows the idle picture again.
    m_tray->pauseResumeAction->trigger();
    QCOMPARE(w->session()->state(), ReadingSession::State::Paused);
    QCOMPARE(m_tray->pauseResumeAction->text(), QStringLiteral("Resume"));
    QCOMPARE(m_tray->icon().pixmap(32).toImage(), idle);

    m_tray->pauseResumeAction->trigger();
    QCOMPARE(w->session()->state(), ReadingSession::State::Speaking);
    QCOMPARE(m_tray->pauseResumeAction->text(), QStringLiteral("Pause"));

    m_tray->stopAction->trigger();
    QTRY_COMPARE(w->session()->state(), ReadingSession::State::Idle);
    QCOMPARE(m_tray->icon().pixmap(32).toImage(), idle);

    // The entry names the step it would take: Hide while shown, Show while hidden.
    QCOMPARE(m_tray->showHideAction->text(), QStringLiteral("Hide"));
    m_tray->showHideAction->trigger();
    QVERIFY(w->isHidden());
    QCOMPARE(m_tray->showHideAction->text(), QStringLiteral("Show"));
    m_tray->showHideAction->trigger();
    QVERIFY(w->isVisible());
    QCOMPARE(m_tray->showHideAction->text(), QStringLiteral("Hide"));
}

// The chapter commands are the window's own, there when the text has chapters; the tool
// tip tells when the sleep timer stops the reading.
void TestTrayIcon::menuGoesByChaptersAndTheTipTellsTheSleepTimer()
{
    start(QByteArray());
    // The menu holds the window's own QAction objects, so indexOf finds them by pointer. The order
    // is Stop, then Previous directly followed by Next, then Show/Hide.
    QAction *next = w->actions()->action(ReaderActions::NextChapter);
    QAction *previous = w->actions()->action(ReaderActions::PreviousChapter);
    const QList<QAction *> entries = m_tray->menu()->actions();
    QVERIFY(entries.indexOf(previous) > entries.indexOf(m_tray->stopAction));
    QCOMPARE(entries.indexOf(next), entries.indexOf(previous) + 1);
    QVERIFY(entries.indexOf(next) < entries.indexOf(m_tray->showHideAction));
    QVERIFY(!next->isEnabled());

    // Two <h1> headings make two chapters. The actions are enabled only once the reader notices
    // the new text, hence QTRY_VERIFY. From the start, Next moves the cursor to the block of the
    // second heading.
    w->reText->setHtml(QStringLiteral("<h1>First</h1><p>One.</p><h1>Second</h1><p>Two.</p>"));
    QTRY_VERIFY(next->isEnabled());
    QVERIFY(previous->isEnabled());
    next->trigger();
    QCOMPARE(w->reText->textCursor().block().text(), QStringLiteral("Second"));

    // With no sleep timer the tip is the display name alone; sleepAfter(30) adds the line "Sleep
    // in 30:00" at once, and turnOff() removes it.
    QCOMPARE(m_tray->toolTip(), QGuiApplication::applicationDisplayName());
    w->sleepTimer()->sleepAfter(30);
    QCOMPARE(m_tray->toolTip(), QGuiApplication::applicationDisplayName() + QStringLiteral("\nSleep in 30:00"));
    w->sleepTimer()->turnOff();
    QCOMPARE(m_tray->toolTip(), QGuiApplication::applicationDisplayName());
}

void TestTrayIcon::closingTheWindow_data()
{
    // desktopHasATray decides whether a TrayOwner holds the selection; closes is the expected
    // result of both the close event and the settings save.
    QTest::addColumn<QByteArray>("configDat");
    QTest::addColumn<bool>("desktopHasATray");
    QTest::addColumn<bool>("closes");

    QTest::newRow("as always") << QByteArray() << true << true;
    // Kept in the tray with a tray present: the close is ignored and nothing is saved.
    QTest::newRow("kept in the tray") << QByteArray("[Desktop]\nKeepInTray=1\n") << true << false;
    // The window would be gone for good: closing it ends the reader.
    QTest::newRow("kept, but no tray") << QByteArray("[Desktop]\nKeepInTray=1\n") << false << true;
}

void TestTrayIcon::closingTheWindow()
{
    QFETCH(QByteArray, configDat);
    QFETCH(bool, desktopHasATray);
    QFETCH(bool, closes);
    // The panel is taken before start() and lives until this function returns.
    TrayOwner panel;
    if (desktopHasATray)
        QVERIFY(panel.take());
    start(configDat);
    QCOMPARE(TrayIcon::isAvailable(), desktopHasATray);

    QCOMPARE(closeWindow(), closes);
    QCOMPARE(settingsSaved(), closes);
    // A window kept in the tray is hidden rather than closed, and Show brings it back.
    if (!closes) {
        QVERIFY(w->isHidden());
        m_tray->showHideAction->trigger();
        QVERIFY(w->isVisible());
    }
}

void TestTrayIcon::quitEndsTheReaderKeptInTheTray()
{
    TrayOwner panel;
    QVERIFY(panel.take());
    start("[Desktop]\nKeepInTray=1\n");
    // The close only hides the window; Quit must then end the reader and save settings, as an
    // accepted close does.
    QVERIFY(!closeWindow());
    m_tray->quitAction->trigger();
    QVERIFY(settingsSaved());
    QVERIFY(w->isHidden());
}

LECTERN_TEST_MAIN_APPLICATION(TestTrayIcon, NeedsDisplay | SpeaksWithStandIn)
#include "tst_trayicon.moc"
