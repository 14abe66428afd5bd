/*
 * Drives the reader window through a ReaderFixture started from given config.dat bytes, pressing
 * keys on whichever widget has focus. It checks the text size steps, the reading view that hides
 * the designed controls and lets the window be resized, the return to the fixed designed layout,
 * and what each writes to config.dat. Each test starts its own reader with start(), and cleanup
 * drops the fixture and the window pointer so the next test begins afresh. The designedWindowFits
 * rows test ReadingView::fits alone, without a window. openingViewFollowsTheScreen reads
 * QT_SCALE_FACTOR to know which of its two runs it is in.
 */
#include "menuaction.h"
#include "paintbox.h"
#include "readerfixture.h"
#include "readingview.h"
#include "testenvironment.h"
#include "textzoom.h"
#include "webbrowser.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTextEdit>

// The reading view and the zoom of the text, as the user reaches them by their keys,
// and how both are kept in config.dat.
class TestReadingView : public QObject
{
    Q_OBJECT

private slots:
    // Resetting the fixture closes the reader; w is cleared with it so no test reaches a window
    // left from the one before.
    void cleanup();
    void zoomStepsAndIsKept();
    void readingViewShowsTheTextAlone();
    void escapeAndF11Return_data();
    void escapeAndF11Return();
    void readingViewIsKeptWithItsSize();
    void designedWindowFits_data();
    void designedWindowFits();
    void openingViewFollowsTheScreen();

private:
    // Returns null when the fixture fails to start or the window never becomes active, so each
    // caller wraps it in QVERIFY; an empty configDat starts from the defaults.
    TfrmBrowser *start(const QByteArray &configDat = QByteArray());
    // Sends the key to the focus widget, so shortcuts reach the window as a typed key would; the
    // window takes it when nothing has focus.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The designed window's controls that the reading view hides and the designed window shows
    // again.
    QList<QWidget *> designedControls() const;
    // The text across the whole window, the status line under it.
    void textFillsTheWindow() const;

    std::unique_ptr<ReaderFixture> m_reader;
    // Window of the running reader, owned by the fixture; it is valid only between start() and
    // cleanup().
    TfrmBrowser *w = nullptr;
};

TfrmBrowser *TestReadingView::start(const QByteArray &configDat)
{
    m_reader = std::make_unique<ReaderFixture>(configDat);
    if (!m_reader->start())
        return nullptr;
    w = m_reader->window();
    w->activateWindow();
    // The window must be active so that key clicks and focus land on it.
    return QTest::qWaitForWindowActive(w) ? w : nullptr;
}

void TestReadingView::cleanup()
{
    m_reader.reset();
    w = nullptr;
}

void TestReadingView::press(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key(key), modifiers);
}

QList<QWidget *> TestReadingView::designedControls() const
{
    return {w->imgSkin, w->Label1, w->cbVoices, w->brwToolbar, w->pbMic, w->gbAttrs, w->chkWatchClipboard};
}

void TestReadingView::textFillsTheWindow() const
{
    const QRect area = w->centralWidget()->rect();
    // The text area's top-left corner sits at the central widget's, and the text spans its full
    // width.
    QCOMPARE(w->reText->mapTo(w->centralWidget(), QPoint()), area.topLeft());
    QCOMPARE(w->reText->width(), area.width());
    // The status label lies wholly below the text's parent and ends at the central widget's
    // bottom.
    QVERIFY(w->lblStatus->geometry().top() > w->reText->parentWidget()->geometry().bottom());
    QCOMPARE(w->lblStatus->geometry().bottom(), area.bottom());
    // The text takes all but at most two status lines of height: in a 200-high area with a 16-high
    // label, the text must be over 168.
    QVERIFY(w->reText->height() > area.height() - 2 * w->lblStatus->height());
}

void TestReadingView::zoomStepsAndIsKept()
{
    QVERIFY(start("[Options]\nWatchClipboard=0\n"));
    QCOMPARE(w->reText->font().pointSize(), 10);
    press(Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(w->reText->font().pointSize(), 11);
    // Ctrl+= zooms in just as Ctrl+Plus does.
    press(Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(w->reText->font().pointSize(), 12);
    // From 12 the step is 2 rather than 1: 12 goes to 14, and Ctrl+Minus brings it back to 12.
    press(Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(w->reText->font().pointSize(), 14);
    press(Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(w->reText->font().pointSize(), 12);
    // Kept as it is made, and in both views.
    QVERIFY2(m_reader->configDat().contains("[View]\nReadingView=0\nTextSize=12\n"), m_reader->configDat().constData());
    // Entering and leaving the reading view keeps the size, and a zoom made there carries back
    // out.
    press(Qt::Key_F11);
    QCOMPARE(w->reText->font().pointSize(), 12);
    press(Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(w->reText->font().pointSize(), 14);
    press(Qt::Key_F11);
    QCOMPARE(w->reText->font().pointSize(), 14);

    const QByteArray kept = m_reader->configDat();
    m_reader->finish();
    // The kept bytes go to a new reader, so the size of 14 comes back from config.dat alone.
    QVERIFY(start(kept));
    QCOMPARE(w->reText->font().pointSize(), 14);
    // Ctrl+0 returns to the default of 10 from any size.
    press(Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(w->reText->font().pointSize(), 10);

    // Thirty presses each way reach the bounds, and the size then stays at TextZoom::Smallest or
    // Largest rather than going past them.
    for (int step = 0; step < 30; ++step)
        press(Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(w->reText->font().pointSize(), TextZoom::Smallest);
    for (int step = 0; step < 30; ++step)
        press(Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(w->reText->font().pointSize(), TextZoom::Largest);
}

void TestReadingView::readingViewShowsTheTextAlone()
{
    QVERIFY(start());
    // The item is looked up by its menu and item text, mnemonics included; a different text gives
    // a null action.
    QAction *action = menuAction(w, QStringLiteral("&View"), QStringLiteral("&Reading View"));
    QVERIFY(action);
    QCOMPARE(action->shortcut(), QKeySequence(Qt::Key_F11));
    press(Qt::Key_F11);
    QVERIFY(action->isChecked());
    QVERIFY(w->readingView()->isOn());
    // On failure the hidden control is named by its class.
    for (QWidget *control : designedControls())
        QVERIFY2(!control->isVisible(), control->metaObject()->className());
    // GroupBox1 is checked apart from designedControls, since it is expected hidden in the
    // designed window too.
    QVERIFY(!w->GroupBox1->isVisible());
    QVERIFY(w->reText->isVisible());
    QVERIFY(w->lblStatus->isVisible());
    textFillsTheWindow();

    // The window can be resized, and the text follows.
    w->resize(900, 700);
    // QTRY_COMPARE waits, since the resize is applied after the call returns.
    QTRY_COMPARE(w->size(), QSize(900, 700));
    textFillsTheWindow();
    // At 900 wide the text is over 800, so it grows with the window rather than keeping a fixed
    // size.
    QVERIFY(w->reText->width() > 800);
    w->resize(300, 200);
    QTRY_COMPARE(w->size(), QSize(300, 200));
    textFillsTheWindow();

    // Speech still follows the text there.
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == w->reText; }));
}

void TestReadingView::escapeAndF11Return_data()
{
    QTest::addColumn<int>("key");
    // Both keys leave the reading view, so the same checks run for each.
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("F11") << int(Qt::Key_F11);
}

// Back to the designed window exactly as it was, which again cannot be resized.
void TestReadingView::escapeAndF11Return()
{
    QFETCH(int, key);
    // With ShowAvatar=0 the window starts with pbMic hidden, so it can be checked that leaving the
    // reading view does not show what was hidden before.
    QVERIFY(start("[Options]\nShowAvatar=0\n"));
    // The size before F11 is the one the window must come back to.
    const QSize designed = w->size();
    QVERIFY(!w->pbMic->isVisible());
    press(Qt::Key_F11);
    // The window is resized in the reading view, so the return has a real change of size to undo.
    w->resize(1000, 300);
    QTRY_COMPARE(w->size(), QSize(1000, 300));
    press(key);
    QVERIFY(!w->readingView()->isOn());
    QVERIFY(!menuAction(w, QStringLiteral("&View"), QStringLiteral("&Reading View"))->isChecked());
    QTRY_COMPARE(w->size(), designed);
    // The text, status label and central widget are compared with the fixed geometry of the
    // designed layout.
    QCOMPARE(QRect(w->reText->mapTo(w->centralWidget(), QPoint()), w->reText->size()), QRect(127, 104, 521, 281));
    QCOMPARE(w->lblStatus->geometry(), QRect(128, 411, 510, 16));
    QCOMPARE(w->centralWidget()->size(), QSize(670, 481));
    for (QWidget *control : designedControls()) {
        if (control != w->pbMic)
            QVERIFY2(control->isVisible(), control->metaObject()->className());
    }
    // What was hidden before stays hidden.
    QVERIFY(!w->pbMic->isVisible());
    QVERIFY(!w->GroupBox1->isVisible());
    w->resize(designed + QSize(200, 100));
    // The wait gives the resize time to take place before its absence is checked.
    QTest::qWait(100);
    QCOMPARE(w->size(), designed);

    // Esc in the designed window does nothing.
    press(Qt::Key_Escape);
    QVERIFY(!w->readingView()->isOn());
}

void TestReadingView::readingViewIsKeptWithItsSize()
{
    // WatchClipboard=0 keeps the clipboard out and gives an Options section whose place in the
    // file is checked below.
    QVERIFY(start("[Options]\nWatchClipboard=0\n"));
    press(Qt::Key_F11);
    w->resize(800, 500);
    QTRY_COMPARE(w->size(), QSize(800, 500));
    // finish() comes before configDat() so that what the reader writes on closing is in the bytes.
    m_reader->finish();
    const QByteArray kept = m_reader->configDat();
    // The View keys come in this order: the mode, the text size, then the reading view's width,
    // height and maximized flag.
    QVERIFY2(kept.contains("[View]\nReadingView=1\nTextSize=10\nReadingViewWidth=800\nReadingViewHeight=500\n"
                           "ReadingViewMaximized=0\n"),
             kept.constData());
    // The Options section given at start stays first and unchanged.
    QVERIFY2(kept.startsWith("[Options]\nWatchClipboard=0\n"), kept.constData());

    QVERIFY(start(kept));
    QVERIFY(w->readingView()->isOn());
    QVERIFY(menuAction(w, QStringLiteral("&View"), QStringLiteral("&Reading View"))->isChecked());
    QTRY_COMPARE(w->size(), QSize(800, 500));
    // Left again, the reading view keeps its size for next time.
    press(Qt::Key_F11);
    // After F11 the mode is 0, but the reading view's width of 800 is still written.
    QVERIFY(m_reader->configDat().contains("[View]\nReadingView=0\nTextSize=10\nReadingViewWidth=800\n"));
}

void TestReadingView::designedWindowFits_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<bool>("fits");
    const QSize designed(670, 502);
    QTest::newRow("1366x768") << designed << QRect(0, 0, 1366, 740) << true;
    QTest::newRow("1366x768 at 2x") << designed << QRect(0, 0, 683, 370) << false;
    // 800 by 486 fails on height alone: 486 is less than 502.
    QTest::newRow("1600x1000 at 2x") << designed << QRect(0, 0, 800, 486) << false;
    // 640 is narrower than 670, so this fails even though 512 is taller than 502.
    QTest::newRow("1280x1024 at 2x") << designed << QRect(0, 0, 640, 512) << false;
    // 1280 by 700 leaves 610 pixels of width and 198 of height to spare.
    QTest::newRow("1920x1080 at 1.5x") << designed << QRect(0, 0, 1280, 700) << true;
    // These two rows pin the limit: 542 high fits a 502-high window and 541 does not, a margin of
    // 40 pixels above the window's height.
    QTest::newRow("just room for the title bar") << designed << QRect(0, 0, 670, 542) << true;
    QTest::newRow("not quite") << designed << QRect(0, 0, 670, 541) << false;
}

void TestReadingView::designedWindowFits()
{
    QFETCH(QSize, window);
    QFETCH(QRect, available);
    QFETCH(bool, fits);
    QCOMPARE(ReadingView::fits(window, available), fits);
}

// Run once as it is and once at a scale factor of 2 (tst_readingview_scaled), where the
// designed window has no room on the test screen of 1280 by 1024 pixels: the reader then
// opens in the reading view, wholly on the screen, without taking it for the user's choice.
void TestReadingView::openingViewFollowsTheScreen()
{
    QVERIFY(start("[Options]\nWatchClipboard=0\n"));
    const QRect available = w->screen()->availableGeometry();
    // The scaled run sets QT_SCALE_FACTOR to 2; any other value counts as unscaled.
    const bool scaled = qgetenv("QT_SCALE_FACTOR") == "2";
    // The size checked is the central widget's 670 by 481 plus the menu bar's height as this
    // window measures it.
    QCOMPARE(ReadingView::fits(QSize(670, 481 + w->menuBar()->height()), available), !scaled);
    QCOMPARE(w->readingView()->isOn(), scaled);
    // frameGeometry includes the window frame, so the whole window, title bar too, must lie within
    // the available area.
    QVERIFY2(available.contains(w->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6").arg(w->x()).arg(w->y()).arg(w->width())
                            .arg(w->height()).arg(available.width()).arg(available.height())));
    if (scaled)
        QVERIFY(w->reText->width() > available.width() / 2);
    m_reader->finish();
    // ReadingView=1 must not be written, since the reading view was chosen by the screen and not
    // by the user.
    QCOMPARE(m_reader->configDat().contains("ReadingView=1"), false);
}

LECTERN_TEST_MAIN(TestReadingView, NeedsDisplay | SpeaksWithStandIn)

#include "tst_readingview.moc"
