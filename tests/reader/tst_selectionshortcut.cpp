#include "desktopkeydaemon.h"
#include "portalglobalshortcut.h"
#include "readeractions.h"
#include "readerfixture.h"
#include "sinkrecorder.h"
#include "testenvironment.h"
#include "tfrmoptions.h"

#include <QAction>
#include <QCheckBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

// Another X client holding a key combination on the root window, as a desktop's own
// shortcuts do.
class KeyHolder
{
public:
    // Grabs `keysym` with `modifiers`; false when the server refused.
    bool grab(xcb_keysym_t keysym, uint16_t modifiers)
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return false;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(m_connection);
        xcb_keycode_t *keycodes = xcb_key_symbols_get_keycode(symbols, keysym);
        bool granted = keycodes && *keycodes != XCB_NO_SYMBOL;
        for (xcb_keycode_t *keycode = keycodes; keycode && *keycode != XCB_NO_SYMBOL; ++keycode) {
            const xcb_void_cookie_t cookie =
                xcb_grab_key_checked(m_connection, false, root, modifiers, *keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
                std::free(error);
                granted = false;
            }
        }
        std::free(keycodes);
        xcb_key_symbols_free(symbols);
        return granted;
    }

    ~KeyHolder()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

private:
    xcb_connection_t *m_connection = nullptr;
};

// Text selected in another program is spoken when the user presses the shortcut,
// whichever window has the focus; no copy needed.
class TestSelectionShortcut : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void speaksWhatAnotherProgramSelected_data();
    void speaksWhatAnotherProgramSelected();
    void nothingSelectedSpeaksNothing();
    void takenShortcutIsShownInOptionsAndAnotherCanBePicked();
    void turnedOffShortcutLeavesTheKeyFree();
    void optionsSayWhenTheDesktopOffersNone();
    void desktopPortalRunsTheShortcut();

private:
    void start(const QByteArray &configDat);
    // Selects `text` in another program: xclip owns the primary selection until it ends.
    void selectElsewhere(const QString &text);
    // Presses keys as the user does, to whichever window has the focus.
    void press(const QStringList &keys);

    std::unique_ptr<ReaderFixture> m_reader;
    TfrmBrowser *w = nullptr;
    std::unique_ptr<QProcess> m_selection;
};

void TestSelectionShortcut::start(const QByteArray &configDat)
{
    m_reader = std::make_unique<ReaderFixture>("[Options]\nWatchClipboard=0\nVoiceRate=4\n" + configDat);
    QVERIFY(m_reader->start());
    w = m_reader->window();
}

void TestSelectionShortcut::cleanup()
{
    if (w)
        w->session()->stop();
    m_reader.reset();
    w = nullptr;
    if (m_selection) {
        m_selection->kill();
        m_selection->waitForFinished();
        m_selection.reset();
    }
}

void TestSelectionShortcut::selectElsewhere(const QString &text)
{
    m_selection = std::make_unique<QProcess>();
    m_selection->start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("primary"),
                                                 QStringLiteral("-i")});
    QVERIFY2(m_selection->waitForStarted(), "xclip is needed to select text as another program");
    m_selection->write(text.toUtf8());
    m_selection->closeWriteChannel();
    // It owns the selection once it has read all of its input.
    QTRY_VERIFY([] {
        QProcess owner;
        owner.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("primary"), QStringLiteral("-o")});
        return owner.waitForFinished(5000) && owner.exitCode() == 0;
    }());
}

void TestSelectionShortcut::press(const QStringList &keys)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys);
    QVERIFY2(xdotool.waitForStarted(), "xdotool is needed to press keys");
    // The reader answers while the keys go: it must not be held up waiting.
    QVERIFY(QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 10000));
    QCOMPARE(xdotool.exitCode(), 0);
}

void TestSelectionShortcut::speaksWhatAnotherProgramSelected_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("shortcut") << QStringList{QStringLiteral("ctrl+alt+s")};
    QTest::newRow("with Caps Lock on") << QStringList{QStringLiteral("Caps_Lock"), QStringLiteral("ctrl+alt+s"), QStringLiteral("Caps_Lock")};
    QTest::newRow("with Num Lock on") << QStringList{QStringLiteral("Num_Lock"), QStringLiteral("ctrl+alt+s"), QStringLiteral("Num_Lock")};
}

void TestSelectionShortcut::speaksWhatAnotherProgramSelected()
{
    QFETCH(QStringList, keys);
    start(QByteArray());
    QCOMPARE(w->frmOptions()->lblShortcutProblem->text(), QString());
    const QString before = w->reText->toPlainText();
    const QString selected = QStringLiteral("Zebras graze on the open plain, far from the city.");
    selectElsewhere(selected);

    SinkRecorder recorder;
    QVERIFY(recorder.start());
    QSignalSpy ends(w->spVoice(), &SpVoice::EndStream);
    press(keys);
    QTRY_COMPARE(w->reText->toPlainText(), selected);
    QTRY_COMPARE(w->session()->state(), ReadingSession::State::Speaking);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 20000);
    QVERIFY2(SinkRecorder::audibleSamples(recorder.stop()) > SinkRecorder::SampleRate / 4, "the sink heard no speech");

    // The text it replaced comes back with Undo.
    w->reText->undo();
    QCOMPARE(w->reText->toPlainText(), before);
}

void TestSelectionShortcut::nothingSelectedSpeaksNothing()
{
    start(QByteArray());
    const QString before = w->reText->toPlainText();
    QSignalSpy starts(w->spVoice(), &SpVoice::StartStream);
    press({QStringLiteral("ctrl+alt+s")});
    QTRY_VERIFY(w->lblFileStatus->text().contains(QStringLiteral("Nothing is selected")));
    QCOMPARE(w->reText->toPlainText(), before);
    QCOMPARE(starts.count(), 0);
}

// A combination another program holds is told in the options, not in a box at each
// start; the user picks another there, and it is kept.
void TestSelectionShortcut::takenShortcutIsShownInOptionsAndAnotherCanBePicked()
{
    KeyHolder desktop;
    QVERIFY(desktop.grab('s', XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
    start(QByteArray());
    TfrmOptions *options = w->frmOptions();
    QCOMPARE(options->lblShortcutProblem->text(), QStringLiteral("Ctrl+Alt+S is in use by another program; pick another."));

    QTimer::singleShot(0, options, [options] {
        options->kseSpeakSelection->setKeySequence(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
        options->cmdSave->click();
    });
    w->actions()->action(ReaderActions::Options)->trigger();
    QCOMPARE(options->lblShortcutProblem->text(), QString());
    QCOMPARE(ReaderSettings(m_reader->configPath()).loadDesktop().speakSelection, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));

    const QString selected = QStringLiteral("A different key reads this.");
    selectElsewhere(selected);
    press({QStringLiteral("ctrl+alt+r")});
    QTRY_COMPARE(w->reText->toPlainText(), selected);
}

void TestSelectionShortcut::turnedOffShortcutLeavesTheKeyFree()
{
    start("[Desktop]\nSpeakSelectionShortcut=\n");
    QCOMPARE(w->frmOptions()->kseSpeakSelection->keySequence(), QKeySequence());
    KeyHolder other;
    QVERIFY(other.grab('s', XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
}

// Away from X11 only the desktop's portal can give the shortcut; without one, the
// options say so and the key cannot be set.
void TestSelectionShortcut::optionsSayWhenTheDesktopOffersNone()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QSKIP("On X11 the reader grabs the key itself: tst_selectionshortcut_noportal runs this elsewhere.");
    start(QByteArray());
    TfrmOptions *options = w->frmOptions();
    QTRY_COMPARE(options->lblShortcutProblem->text(), QStringLiteral("This desktop offers no shortcuts that work in every program."));
    QVERIFY(!options->kseSpeakSelection->isEnabled());
}

// Away from X11 the desktop's portal gives the shortcut, and decides its keys: the
// options tell which keys it gave when they are not the ones chosen here.
void TestSelectionShortcut::desktopPortalRunsTheShortcut()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QSKIP("On X11 the reader grabs the key itself: tst_selectionshortcut_portal runs this elsewhere.");
    {
        // KDE's portal of Debian 12 passes on presses only for shortcuts it knew before.
        PortalGlobalShortcut earlierStart;
        earlierStart.setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
        QTRY_VERIFY_WITH_TIMEOUT(earlierStart.state() == GlobalShortcut::State::Active
                                     || earlierStart.state() == GlobalShortcut::State::Unassigned,
                                 20000);
    }
    start(QByteArray());
    TfrmOptions *options = w->frmOptions();
    QTRY_VERIFY(options->kseSpeakSelection->isEnabled());

    QString error;
    QVERIFY2(DesktopKeyDaemon::giveKeys(QStringLiteral("speak-selection"), QStringLiteral("Speak the selected text"),
                                        QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_F9), &error),
             qPrintable(error));
    QTRY_COMPARE(options->lblShortcutProblem->text(),
                 QStringLiteral("The desktop runs it with Meta+Shift+F9; change that in the desktop's shortcut settings."));

    // This platform has no selection of other programs' to read, so the command finds
    // nothing selected: what it says shows that the shortcut ran it.
    QVERIFY2(DesktopKeyDaemon::run(QStringLiteral("speak-selection"), &error), qPrintable(error));
    QTRY_VERIFY(w->lblFileStatus->text().contains(QStringLiteral("Nothing is selected")));
}

LECTERN_TEST_MAIN_APPLICATION(TestSelectionShortcut, NeedsDisplay | NeedsAudio)
#include "tst_selectionshortcut.moc"
