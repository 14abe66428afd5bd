/*
 * Drives the reader's toolbar strip by emitting its anchorClicked signal as a click would, and
 * checks that links named after commands control speech while the strip keeps the toolbar page.
 * init() starts a fresh ReaderFixture with a small configuration for every test, takes its window,
 * and spies on the voice's StartStream and EndStream; cleanup() stops the session and destroys the
 * reader. Other tests cover a name in the wrong case, an address holding two command names, a
 * remote link handed to the desktop browser, a program directory whose own name is a command, and
 * a missing toolbar page. The last two replace the init() reader with one that runs from a
 * directory they fill themselves.
 */
#include "readerfixture.h"
#include "testenvironment.h"
#include "tfrmoptions.h"
#include "urlcatcher.h"
#include "webbrowser.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>

// The toolbar page: links whose address names a command run it instead of navigating.
class TestToolbar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pageIsShownWithoutScrollBarOrFrame();
    void speakLinkSpeaksAndKeepsThePage();
    void pauseAndStopLinks();
    void skipForwardLinkMovesThreeSentencesOn();
    void rewindLinkStartsAgain();
    void backLinkIsOnThePageAndGoesBack();
    void helpLinkOpensTheSite();
    void optionsLinkShowsTheOptionsWindow();
    void exitLinkClosesTheWindow();
    void nameInOtherCaseIsNavigatedTo();
    void firstNameInTableOrderWins();
    void remoteAddressGoesToTheDesktopBrowser();
    void commandInProgramDirectoryRunsOnLoad();
    void missingPageLeavesTheReaderWorking();

private:
    void click(const QString &link);
    QString toolbarUrl() const;

    // A program directory of the test's own; outlives the reader, which saves into it.
    QTemporaryDir m_programDir;
    // Rebuilt in init() and by the two tests that need their own program directory.
    std::unique_ptr<ReaderFixture> m_reader;
    // Points into the fixture's window; it stays valid only while m_reader holds that reader.
    TfrmBrowser *w = nullptr;
    // Created after start(), so they count only the speech that each test starts.
    std::unique_ptr<QSignalSpy> m_starts;
    std::unique_ptr<QSignalSpy> m_ends;
};

void TestToolbar::init()
{
    // VoiceRate=4 is looked for again in the saved configuration by exitLinkClosesTheWindow.
    m_reader = std::make_unique<ReaderFixture>("[Options]\nWatchClipboard=0\nVoiceRate=4\n");
    QVERIFY(m_reader->start());
    w = m_reader->window();
    m_starts = std::make_unique<QSignalSpy>(w->spVoice(), &SpVoice::StartStream);
    m_ends = std::make_unique<QSignalSpy>(w->spVoice(), &SpVoice::EndStream);
}

void TestToolbar::cleanup()
{
    // w is still null when start() failed in init(), so the session is stopped only when a window
    // exists.
    if (w)
        w->session()->stop();
    m_reader.reset();
    w = nullptr;
}

QString TestToolbar::toolbarUrl() const
{
    // exeDir() is expected to end in a separator, as "toolbar.htm" is appended directly; the
    // directories built below add a trailing '/' for the same reason.
    return QStringLiteral("file://") + m_reader->exeDir() + QStringLiteral("toolbar.htm");
}

// What the view does when the user clicks a link of the page.
void TestToolbar::click(const QString &link)
{
    // No mouse event is sent; the slot connected to anchorClicked sees the bare link exactly as
    // the page would send it.
    emit w->brwToolbar->anchorClicked(QUrl(link));
}

void TestToolbar::pageIsShownWithoutScrollBarOrFrame()
{
    QCOMPARE(w->brwToolbar->source().toString(), toolbarUrl());
    QCOMPARE(w->brwToolbar->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(w->brwToolbar->frameShape(), QFrame::NoFrame);
    const QString html = w->brwToolbar->toHtml();
    // Every command link is in the page's HTML; back.cmd is checked on its own in
    // backLinkIsOnThePageAndGoesBack.
    for (const char *command : {"speak.cmd", "pause.cmd", "stop.cmd", "skipforward.cmd", "rewind.cmd",
                                "save2mp3.cmd", "help.cmd", "exit.cmd", "options.cmd"})
        QVERIFY2(html.contains(QLatin1String(command)), command);
}

void TestToolbar::speakLinkSpeaksAndKeepsThePage()
{
    click(QStringLiteral("speak.cmd"));
    QTRY_COMPARE(m_starts->count(), 1);
    // The unchanged source shows that the command ran instead of the strip navigating to it.
    QCOMPARE(w->brwToolbar->source().toString(), toolbarUrl());
}

void TestToolbar::pauseAndStopLinks()
{
    click(QStringLiteral("speak.cmd"));
    QTRY_COMPARE(m_starts->count(), 1);
    click(QStringLiteral("pause.cmd"));
    // Pausing is checked at once, with no wait; stopping is awaited through EndStream.
    QVERIFY((w->session()->state() == ReadingSession::State::Paused));
    click(QStringLiteral("stop.cmd"));
    QTRY_COMPARE(m_ends->count(), 1);
    QCOMPARE(w->brwToolbar->source().toString(), toolbarUrl());
}

void TestToolbar::skipForwardLinkMovesThreeSentencesOn()
{
    // Six sentences give room for a skip of three that stays inside the text.
    w->reText->setPlainText(QStringLiteral("One is here. Two is here. Three is here. Four is here. Five is here. Six is here."));
    QSignalSpy sentences(w->spVoice(), &SpVoice::Sentence);
    click(QStringLiteral("speak.cmd"));
    QTRY_COMPARE(sentences.count(), 1);
    click(QStringLiteral("skipforward.cmd"));
    QTRY_COMPARE(sentences.count(), 2);
    // The second argument of the second Sentence signal is a text offset: the skip from the first
    // sentence lands on the fourth, at the offset of "Four".
    QCOMPARE(sentences.at(1).at(1).toInt(), w->reText->toPlainText().indexOf(QStringLiteral("Four")));
}

void TestToolbar::rewindLinkStartsAgain()
{
    click(QStringLiteral("speak.cmd"));
    QTRY_COMPARE(m_starts->count(), 1);
    click(QStringLiteral("rewind.cmd"));
    QTRY_COMPARE(m_ends->count(), 1);
    QTRY_COMPARE(m_starts->count(), 2);
}

void TestToolbar::backLinkIsOnThePageAndGoesBack()
{
    QVERIFY(w->brwToolbar->toHtml().contains(QStringLiteral("back.cmd")));
    w->reText->setPlainText(QStringLiteral("One sentence first. Then another one, which goes on for a while."));
    QSignalSpy sentences(w->spVoice(), &SpVoice::Sentence);
    click(QStringLiteral("speak.cmd"));
    // The second Sentence signal means the second sentence has just started.
    QTRY_COMPARE(sentences.count(), 2);
    click(QStringLiteral("back.cmd"));
    QTRY_COMPARE(m_starts->count(), 2);
    // Back within the second sentence's first second: from the first again.
    QTRY_COMPARE(sentences.count(), 3);
    // Reading restarted from the very start of the text.
    QCOMPARE(w->FSentenceStart(), 0);
}

void TestToolbar::helpLinkOpensTheSite()
{
    UrlCatcher browser;
    click(QStringLiteral("help.cmd"));
    // The help link writes its message into the text box and gives the site's address to the
    // desktop browser, which UrlCatcher records.
    QVERIFY(w->reText->toPlainText().startsWith(QStringLiteral("Please visit our website ")));
    QTRY_COMPARE(browser.urls.size(), 1);
    QCOMPARE(w->brwToolbar->source().toString(), toolbarUrl());
}

void TestToolbar::optionsLinkShowsTheOptionsWindow()
{
    bool shown = false;
    // Queued before the click, so it runs even if showing the window blocks the click; it waits
    // for the window, records that, and rejects it.
    QTimer::singleShot(0, w, [&] {
        shown = QTest::qWaitFor([&] { return w->frmOptions()->isVisible(); });
        w->frmOptions()->reject();
    });
    click(QStringLiteral("options.cmd"));
    QVERIFY(shown);
}

void TestToolbar::exitLinkClosesTheWindow()
{
    click(QStringLiteral("exit.cmd"));
    QVERIFY(!w->isVisible());
    // Closing the window saves the configuration, which still holds the rate from init().
    QVERIFY(m_reader->configDat().contains("VoiceRate=4"));
}

void TestToolbar::nameInOtherCaseIsNavigatedTo()
{
    // Command names are matched with case: "Speak.cmd" is navigated to as an ordinary page.
    click(QStringLiteral("Speak.cmd"));
    // There is no such page: the strip says so instead of showing the toolbar.
    QVERIFY(w->brwToolbar->toPlainText().contains(QStringLiteral("Speak.cmd")));
    // Gives speech time to start, so a count of zero proves that nothing was spoken.
    QTest::qWait(300);
    QCOMPARE(m_starts->count(), 0);
}

void TestToolbar::firstNameInTableOrderWins()
{
    w->reText->setPlainText(QStringLiteral("Only speak runs, so this goes on to its end."));
    QSignalSpy words(w->spVoice(), &SpVoice::Word);
    // stop.cmd comes first in the address, yet speak runs and stop never does: the command table's
    // order decides, not the position in the address.
    w->brwToolbar->Navigate2(QStringLiteral("file:///x/stop.cmd?then=speak.cmd"));
    QTRY_COMPARE(m_starts->count(), 1);
    QTRY_VERIFY(words.count() >= 3);
    QCOMPARE(m_ends->count(), 0);
}

void TestToolbar::remoteAddressGoesToTheDesktopBrowser()
{
    UrlCatcher browser;
    // Exactly one address reaches UrlCatcher, and the strip keeps its page.
    click(QStringLiteral("https://www.example.org/news"));
    QTRY_COMPARE(browser.urls, QList<QUrl>{QUrl(QStringLiteral("https://www.example.org/news"))});
    QCOMPARE(w->brwToolbar->source().toString(), toolbarUrl());
}

void TestToolbar::commandInProgramDirectoryRunsOnLoad()
{
    // The reader from init() goes first, so that the new one starts from the directory built here.
    m_reader.reset();
    // The program directory itself is named speak.cmd, so the toolbar address contains that name
    // and speaking starts as the page loads.
    const QString exeDir = m_programDir.filePath(QStringLiteral("speak.cmd")) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(exeDir));
    for (const auto &[name, content] : ReaderFixture::assetFiles()) {
        QFile file(exeDir + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    m_reader = std::make_unique<ReaderFixture>(ReaderFixture::InDirectory{exeDir});
    QVERIFY(m_reader->start());
    w = m_reader->window();
    // Speech was started while the window was shown; its words follow.
    QSignalSpy words(w->spVoice(), &SpVoice::Word);
    QVERIFY(words.wait(5000));
    // The strip was never navigated, and the toolbar labels were not shown either.
    QVERIFY(w->brwToolbar->source().isEmpty());
    QVERIFY(!w->brwToolbar->toPlainText().contains(QStringLiteral("Speak")));
}

void TestToolbar::missingPageLeavesTheReaderWorking()
{
    m_reader.reset();
    // Every asset except toolbar.htm is written, so the strip has no page to load.
    for (const auto &[name, content] : ReaderFixture::assetFiles()) {
        if (name == QStringLiteral("toolbar.htm"))
            continue;
        QFile file(m_programDir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    m_reader = std::make_unique<ReaderFixture>(ReaderFixture::InDirectory{m_programDir.path() + QLatin1Char('/')});
    QVERIFY(m_reader->start());
    w = m_reader->window();
    QVERIFY(w->brwToolbar->toPlainText().contains(QStringLiteral("cannot be found")));
    QSignalSpy starts(w->spVoice(), &SpVoice::StartStream);
    // Speaking still starts through the session without a toolbar.
    w->session()->speak();
    QVERIFY(starts.wait(5000));
}

LECTERN_TEST_MAIN_APPLICATION(TestToolbar, SpeaksWithStandIn)

#include "tst_toolbar.moc"
