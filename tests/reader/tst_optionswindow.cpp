/*
 * Drives the reader's options dialog from its menu actions and checks what its pages, buttons and
 * links do. Most tests open the dialog through withOptionsOpen, which queues a zero-delay timer
 * and then triggers a menu action. The trigger is expected to block until the dialog closes, so
 * the queued checks run inside the dialog's own event loop and end by clicking Cancel or Save.
 * init starts a fresh ReaderFixture, with WatchClipboard set to 0, for every test, and cleanup
 * destroys it. Within one test the same dialog object is reopened each time, so state left by one
 * opening shows in the next.
 */
#include "exedir.h"
#include "isolateddesktop.h"
#include "menuaction.h"
#include "paintbox.h"
#include "readerfixture.h"
#include "testenvironment.h"
#include "tfrmoptions.h"
#include "urlcatcher.h"
#include "win32color.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

// "Customize Options", opened from the menu.
class TestOptionsWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensOnTheRightPage();
    void productLabelIsSetWhenTheReaderShows();
    void colourAppliesAtTheNextSaveOnly();
    void avatarSwitchActsAtOnceEvenWhenCancelled();
    void helpLinkOpensTheSite();
    void editToolbarOpensThePageInTheTextEditor();

private:
    // Runs `whileOpen` once the options window shows, then closes it with `button`.
    void withOptionsOpen(QAction *opener, const std::function<void()> &whileOpen, QPushButton *button);
    QAction *optionsItem() const;

    // Holds the running reader for a single test; it is replaced in init and destroyed in cleanup,
    // so every test starts from its own configuration.
    std::unique_ptr<ReaderFixture> m_reader;
    TfrmBrowser *w = nullptr;
    // Taken from the window once per test; every menu trigger in that test reopens this same
    // object.
    TfrmOptions *options = nullptr;
};

void TestOptionsWindow::init()
{
    m_reader = std::make_unique<ReaderFixture>("[Options]\nWatchClipboard=0\n");
    QVERIFY(m_reader->start());
    w = m_reader->window();
    options = w->frmOptions();
}

void TestOptionsWindow::cleanup()
{
    // Destroys the reader and its windows; w and options point at freed widgets until the next
    // init reassigns them.
    m_reader.reset();
}

QAction *TestOptionsWindow::optionsItem() const
{
    return menuAction(w, QStringLiteral("&File"), QStringLiteral("&Options"));
}

void TestOptionsWindow::withOptionsOpen(QAction *opener, const std::function<void()> &whileOpen, QPushButton *button)
{
    bool ran = false;
    // A zero-delay timer fires only when an event loop runs, here the dialog's own loop started by
    // trigger. The lambda captures locals by reference, which holds only because trigger returns
    // after the lambda has run.
    QTimer::singleShot(0, w, [&] {
        // If the dialog never shows within qWaitFor's default timeout, the lambda returns without
        // clicking, ran stays false and the check after trigger fails.
        if (!QTest::qWaitFor([&] { return options->isVisible(); }))
            return;
        whileOpen();
        ran = true;
        // Closing with the given button ends the dialog's loop, so trigger returns.
        button->click();
    });
    opener->trigger();
    // Fails when the dialog never showed; the next check fails when the button left it open.
    QVERIFY(ran);
    QVERIFY(!options->isVisible());
}

void TestOptionsWindow::opensOnTheRightPage()
{
    QAction *about = menuAction(w, QStringLiteral("&Help"), QStringLiteral("About"));
    QString page;
    // Reads the title of whichever tab is current at the moment the dialog shows.
    const auto notePage = [&] { page = options->PageControl1->tabText(options->PageControl1->currentIndex()); };

    withOptionsOpen(optionsItem(), notePage, options->cmdCancel);
    QCOMPARE(page, QStringLiteral("Options"));
    withOptionsOpen(about, notePage, options->cmdCancel);
    QCOMPARE(page, QStringLiteral("Help"));
    // Reopening from File after About still shows Help, so the Options item does not pick a tab
    // and the last page shown is kept.
    withOptionsOpen(optionsItem(), notePage, options->cmdCancel);
    QCOMPARE(page, QStringLiteral("Help"));
}

void TestOptionsWindow::productLabelIsSetWhenTheReaderShows()
{
    // Checked without opening the dialog: text, red colour, title and the 625 by 390 size are
    // already set once the reader window is shown.
    QCOMPARE(options->lblProduct->text(), QStringLiteral("Text to Speech 2.1"));
    QCOMPARE(options->lblProduct->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(options->windowTitle(), QStringLiteral("Customize Options"));
    QCOMPARE(options->size(), QSize(625, 390));
}

void TestOptionsWindow::colourAppliesAtTheNextSaveOnly()
{
    // Kept to show that Cancel leaves the text area's background as it was.
    const QColor before = w->reText->palette().color(QPalette::Base);
    const auto pickGreen = [&] {
        // Clicking cmdMainScreenColor is expected to run the colour dialog modally, so this timer
        // answers it from inside that loop: it picks (0, 200, 0) and accepts.
        QTimer::singleShot(0, options, [&] {
            QTRY_VERIFY(options->dlgColorPicker->isVisible());
            options->dlgColorPicker->setCurrentColor(QColor(0, 200, 0));
            options->dlgColorPicker->accept();
        });
        options->cmdMainScreenColor->click();
        // brushColor is an integer; (0, 200, 0) packs to 0x00C800, with green in the middle byte,
        // which is 51200 in decimal as the saved MainScreenColor shows below.
        QCOMPARE(options->shpMainScreenColor->brushColor(), 0x00C800);
    };

    // After Cancel the swatch keeps the picked green, but neither the text area nor the
    // configuration file takes it.
    withOptionsOpen(optionsItem(), pickGreen, options->cmdCancel);
    QCOMPARE(w->reText->palette().color(QPalette::Base), before);
    QCOMPARE(options->shpMainScreenColor->brushColor(), 0x00C800);
    QVERIFY(!m_reader->configDat().contains("MainScreenColor"));

    // Saving without touching anything applies the colour still held on the swatch, which shows
    // that Cancel did not reset it.
    withOptionsOpen(optionsItem(), [] {}, options->cmdSave);
    QCOMPARE(w->reText->palette().color(QPalette::Base), QColor(0, 200, 0));
    QVERIFY(m_reader->configDat().contains("MainScreenColor=51200\n"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestOptionsWindow::avatarSwitchActsAtOnceEvenWhenCancelled()
{
    QVERIFY(w->pbMic->isVisible());
    bool hiddenWhileOpen = false;
    withOptionsOpen(optionsItem(), [&] {
        // Hiding pbMic happens at the click itself, before Save or Cancel is pressed.
        options->chkShowAvatar->click();
        hiddenWhileOpen = !w->pbMic->isVisible();
    }, options->cmdCancel);
    QVERIFY(hiddenWhileOpen);
    // Cancel neither brings pbMic back nor rechecks the box.
    QVERIFY(!w->pbMic->isVisible());
    QVERIFY(!options->chkShowAvatar->isChecked());
}

void TestOptionsWindow::helpLinkOpensTheSite()
{
    UrlCatcher browser;
    // The link text is not used: any string opens WebSiteAddress(), and UrlCatcher records exactly
    // one URL.
    emit options->lblHelp->linkActivated(QStringLiteral("x"));
    QCOMPARE(browser.urls.size(), 1);
    QCOMPARE(browser.urls.first().toString(), WebSiteAddress());
}

void TestOptionsWindow::editToolbarOpensThePageInTheTextEditor()
{
    IsolatedDesktop desktop;
    // The registered editor command runs argdump with %f replaced by the file to open; ARGDUMP_OUT
    // names the file it is expected to write its arguments to.
    QVERIFY(desktop.registerTextEditor(QStringLiteral("\"%1\" %f").arg(TestEnvironment::binDir() + QStringLiteral("../tests/argdump")),
                                       IsolatedDesktop::InstalledCache));
    QTemporaryDir out;
    qputenv("ARGDUMP_OUT", out.filePath(QStringLiteral("launched")).toLocal8Bit());

    withOptionsOpen(optionsItem(), [&] { options->cmdEditToolbar->click(); }, options->cmdCancel);

    QFile launched(out.filePath(QStringLiteral("launched")));
    // The editor starts outside this process, so the test waits for its output to appear.
    QTRY_VERIFY(launched.exists());
    QVERIFY(launched.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(launched.readAll()).split(QLatin1Char('\n'));
    // The second line of argdump's output must be the page path, the reader's exe directory
    // followed by toolbar.htm.
    QCOMPARE(lines.value(1), m_reader->exeDir() + QStringLiteral("toolbar.htm"));
}

LECTERN_TEST_MAIN_APPLICATION(TestOptionsWindow, NeedsDisplay | SpeaksWithStandIn)

#include "tst_optionswindow.moc"
