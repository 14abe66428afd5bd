#include "exedir.h"
#include "paintbox.h"
#include "readerfixture.h"
#include "testenvironment.h"
#include "tfrmoptions.h"
#include "win32color.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDesktopServices>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

// "Customize Options", opened from the menu.
class TestOptionsWindow : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl &url) { m_urls << url; }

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
    QAction *menuItem(const QString &text) const;

    std::unique_ptr<ReaderFixture> m_reader;
    TfrmBrowser *w = nullptr;
    TfrmOptions *options = nullptr;
    QList<QUrl> m_urls;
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
    m_reader.reset();
}

QAction *TestOptionsWindow::menuItem(const QString &text) const
{
    for (QAction *top : w->menuBar()->actions()) {
        for (QAction *item : top->menu()->actions()) {
            if (item->text() == text)
                return item;
        }
    }
    return nullptr;
}

void TestOptionsWindow::withOptionsOpen(QAction *opener, const std::function<void()> &whileOpen, QPushButton *button)
{
    bool ran = false;
    QTimer::singleShot(0, w, [&] {
        if (!QTest::qWaitFor([&] { return options->isVisible(); }))
            return;
        whileOpen();
        ran = true;
        button->click();
    });
    opener->trigger();
    QVERIFY(ran);
    QVERIFY(!options->isVisible());
}

void TestOptionsWindow::opensOnTheRightPage()
{
    QAction *optionsItem = menuItem(QStringLiteral("&Options"));
    QAction *about = menuItem(QStringLiteral("About"));
    QString page;
    const auto notePage = [&] { page = options->PageControl1->tabText(options->PageControl1->currentIndex()); };

    withOptionsOpen(optionsItem, notePage, options->cmdCancel);
    QCOMPARE(page, QStringLiteral("Options"));
    withOptionsOpen(about, notePage, options->cmdCancel);
    QCOMPARE(page, QStringLiteral("Help"));
    withOptionsOpen(optionsItem, notePage, options->cmdCancel);
    QCOMPARE(page, QStringLiteral("Help"));
}

void TestOptionsWindow::productLabelIsSetWhenTheReaderShows()
{
    QCOMPARE(options->lblProduct->text(), QStringLiteral("Text to Speech 2.1"));
    QCOMPARE(options->lblProduct->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(options->windowTitle(), QStringLiteral("Customize Options"));
    QCOMPARE(options->size(), QSize(625, 390));
}

void TestOptionsWindow::colourAppliesAtTheNextSaveOnly()
{
    const QColor before = w->reText->palette().color(QPalette::Base);
    const auto pickGreen = [&] {
        QTimer::singleShot(0, options, [&] {
            QTRY_VERIFY(options->dlgColorPicker->isVisible());
            options->dlgColorPicker->setCurrentColor(QColor(0, 200, 0));
            options->dlgColorPicker->accept();
        });
        options->cmdMainScreenColor->click();
        QCOMPARE(options->shpMainScreenColor->brushColor(), 0x00C800);
    };

    withOptionsOpen(menuItem(QStringLiteral("&Options")), pickGreen, options->cmdCancel);
    QCOMPARE(w->reText->palette().color(QPalette::Base), before);
    QCOMPARE(options->shpMainScreenColor->brushColor(), 0x00C800);
    QVERIFY(!m_reader->configDat().contains("MainScreenColor"));

    withOptionsOpen(menuItem(QStringLiteral("&Options")), [] {}, options->cmdSave);
    QCOMPARE(w->reText->palette().color(QPalette::Base), QColor(0, 200, 0));
    QVERIFY(m_reader->configDat().contains("MainScreenColor=51200\n"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestOptionsWindow::avatarSwitchActsAtOnceEvenWhenCancelled()
{
    QVERIFY(w->pbMic->isVisible());
    bool hiddenWhileOpen = false;
    withOptionsOpen(menuItem(QStringLiteral("&Options")), [&] {
        options->chkShowAvatar->click();
        hiddenWhileOpen = !w->pbMic->isVisible();
    }, options->cmdCancel);
    QVERIFY(hiddenWhileOpen);
    QVERIFY(!w->pbMic->isVisible());
    QVERIFY(!options->chkShowAvatar->isChecked());
}

void TestOptionsWindow::helpLinkOpensTheSite()
{
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
    emit options->lblHelp->linkActivated(QStringLiteral("x"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(m_urls.size(), 1);
    QCOMPARE(m_urls.first().toString(), WebSiteAddress());
}

void TestOptionsWindow::editToolbarOpensThePageInTheTextEditor()
{
    QTemporaryDir xdg;
    QDir().mkpath(xdg.filePath(QStringLiteral("data/applications")));
    QFile entry(xdg.filePath(QStringLiteral("data/applications/editor.desktop")));
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write(("[Desktop Entry]\nType=Application\nName=Editor\nExec=\"" + TestEnvironment::binDir().toUtf8()
                 + "../tests/argdump\" %f\n"));
    entry.close();
    QFile cache(xdg.filePath(QStringLiteral("data/applications/mimeinfo.cache")));
    QVERIFY(cache.open(QIODevice::WriteOnly));
    cache.write("[MIME Cache]\ntext/plain=editor.desktop;\n");
    cache.close();
    qputenv("XDG_DATA_HOME", xdg.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", xdg.filePath(QStringLiteral("none")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", xdg.filePath(QStringLiteral("none")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", xdg.filePath(QStringLiteral("none")).toLocal8Bit());
    qputenv("ARGDUMP_OUT", xdg.filePath(QStringLiteral("launched")).toLocal8Bit());

    withOptionsOpen(menuItem(QStringLiteral("&Options")), [&] { options->cmdEditToolbar->click(); }, options->cmdCancel);

    QFile launched(xdg.filePath(QStringLiteral("launched")));
    QTRY_VERIFY(launched.exists() && launched.size() > 0);
    QVERIFY(launched.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(launched.readAll()).split(QLatin1Char('\n'));
    QCOMPARE(lines.value(1), m_reader->exeDir() + QStringLiteral("toolbar.htm"));
}

LECTERN_TEST_MAIN_APPLICATION(TestOptionsWindow, NeedsDisplay | NeedsAudio)

#include "tst_optionswindow.moc"
