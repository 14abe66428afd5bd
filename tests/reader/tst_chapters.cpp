#include "chaptercontrols.h"
#include "chapterlist.h"
#include "documentchapters.h"
#include "documentfixtures.h"
#include "desktopcontrols.h"
#include "documentopener.h"
#include "menuaction.h"
#include "readeractions.h"
#include "readerfixture.h"
#include "sleeptimer.h"
#include "sleeptimermenu.h"
#include "spvoice.h"
#include "testenvironment.h"
#include "testfiles.h"
#include "trayicon.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

using namespace DocumentFixtures;

// The shown document's chapters: View → Chapters, Speak → Next and Previous Chapter over
// them, and the sleep timer that stops the reading after a time or at a chapter's end.
class TestChapters : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void chaptersOfADocument_data();
    void chaptersOfADocument();
    void chaptersFollowTheShownDocument();
    void nextAndPreviousMoveTheCaret();
    void nextAndPreviousMoveTheReading();
    void jumpStoppedBeforeItIsHeard();
    void chapterListGoesToTheChapterChosen();
    void sleepTimerFadesAndStopsAtItsTime();
    void sleepTimerStopsAtTheEndOfTheChapter();
    void sleepTimerOutlastsACopyReadAside();

private:
    bool start(const QByteArray &configDat = QByteArray());
    void showBook();
    int chapterStart(int chapter) const { return w->chapterControls()->chapters()->list().at(chapter).position; }
    // Waits for a reading that begins anew and is first heard at `position`.
    bool readsFrom(int position);
    QString status() const { return w->lblStatus->text(); }

    std::unique_ptr<ReaderFixture> m_reader;
    TfrmBrowser *w = nullptr;
    QSignalSpy *m_started = nullptr;
    std::optional<int> m_firstHeard;
    QList<QMetaObject::Connection> m_following;
};

namespace {

constexpr int Chapters = 4;
constexpr int SentencesInAChapter = 8;
// The title, and each chapter's heading and sentences.
constexpr int Sentences = 1 + Chapters * (1 + SentencesInAChapter);

// The sentence (from 1) that chapter `chapter` (from 0) begins with.
int headingSentence(int chapter)
{
    return 2 + chapter * (1 + SentencesInAChapter);
}

// A title over four chapters of eight sentences of twelve words each, about four seconds
// a chapter at the stand-in's pace.
QString bookHtml()
{
    QString html = QStringLiteral("<h1>The Harbour Book</h1>");
    for (int chapter = 1; chapter <= Chapters; ++chapter) {
        html += QStringLiteral("<h2>Chapter %1</h2><p>").arg(chapter);
        for (int sentence = 1; sentence <= SentencesInAChapter; ++sentence)
            html += QStringLiteral("Boat %1 of chapter %2 went out past the harbour wall at dawn. ").arg(sentence).arg(chapter);
        html += QStringLiteral("</p>");
    }
    return html;
}

} // namespace

bool TestChapters::start(const QByteArray &configDat)
{
    m_reader = std::make_unique<ReaderFixture>("[Options]\nWatchClipboard=0\n" + configDat);
    if (!m_reader->start())
        return false;
    w = m_reader->window();
    m_started = new QSignalSpy(w->session(), &ReadingSession::readingStarted);
    m_following = {
        connect(w->session(), &ReadingSession::readingStarted, this, [this] { m_firstHeard.reset(); }),
        connect(w->session(), &ReadingSession::sentenceSpoken, this, [this](int position) {
            if (!m_firstHeard)
                m_firstHeard = position;
        }),
    };
    return true;
}

void TestChapters::cleanup()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_following))
        disconnect(connection);
    delete m_started;
    m_started = nullptr;
    if (w)
        w->session()->stop();
    m_reader.reset();
    w = nullptr;
}

void TestChapters::showBook()
{
    w->reText->setHtml(bookHtml());
    // Once the text has settled.
    QTRY_VERIFY(w->actions()->action(ReaderActions::NextChapter)->isEnabled());
    QCOMPARE(w->chapterControls()->chapters()->list().size(), Chapters);
}

bool TestChapters::readsFrom(int position)
{
    const qsizetype before = m_started->count();
    return QTest::qWaitFor([&] { return m_started->count() > before && m_firstHeard; }, 20000) && *m_firstHeard == position;
}

void TestChapters::chaptersOfADocument_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<bool>("markdown");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("a title above chapters") << bookHtml() << false
                                            << QStringList{QStringLiteral("Chapter 1"), QStringLiteral("Chapter 2"),
                                                           QStringLiteral("Chapter 3"), QStringLiteral("Chapter 4")};
    QTest::newRow("markdown chapters with sections")
        << QStringLiteral("# One\n\nFirst.\n\n## Aside\n\nMore.\n\n# Two\n\nSecond.\n") << true
        << QStringList{QStringLiteral("One"), QStringLiteral("Two")};
    QTest::newRow("one heading divides nothing") << QStringLiteral("<h1>Only</h1><p>Text.</p>") << false << QStringList();
    QTest::newRow("plain text") << QStringLiteral("Chapter 1\n\nText.\n\nChapter 2\n\nMore.") << false << QStringList();
}

// Each chapter starts at its heading, where the caret or the reading is to go.
void TestChapters::chaptersOfADocument()
{
    QFETCH(QString, markup);
    QFETCH(bool, markdown);
    QFETCH(QStringList, titles);
    QTextDocument document;
    if (markdown)
        document.setMarkdown(markup);
    else if (markup.startsWith(QLatin1Char('<')))
        document.setHtml(markup);
    else
        document.setPlainText(markup);
    DocumentChapters chapters;
    chapters.setDocument(&document);
    QStringList found;
    for (const DocumentChapters::Chapter &chapter : chapters.list()) {
        found.append(chapter.text);
        QCOMPARE(document.findBlock(chapter.position).text(), chapter.text);
        QCOMPARE(document.findBlock(chapter.position).position(), chapter.position);
    }
    QCOMPARE(found, titles);
    if (titles.isEmpty())
        return;
    const int second = chapters.list().at(1).position;
    QCOMPARE(chapters.indexAt(0), chapters.list().at(0).position == 0 ? 0 : -1);
    QCOMPARE(chapters.indexAt(second - 1), 0);
    QCOMPARE(chapters.indexAt(second), 1);
    QCOMPARE(chapters.nextStart(second - 1), std::optional<int>(second));
    QCOMPARE(chapters.nextStart(chapters.list().last().position), std::nullopt);
}

// A DOCX opened shows its chapters; a heading edited away leaves the list, another
// document takes its chapters' place, and one without any leaves the commands disabled.
void TestChapters::chaptersFollowTheShownDocument()
{
    QVERIFY(start());
    QAction *next = w->actions()->action(ReaderActions::NextChapter);
    QAction *previous = w->actions()->action(ReaderActions::PreviousChapter);
    SleepTimerMenu *sleepMenu = w->findChild<SleepTimerMenu *>();
    QVERIFY(sleepMenu);
    QAction *endOfChapter = sleepMenu->choice(SleepTimer::Mode::EndOfChapter);
    QVERIFY(!next->isEnabled());
    QVERIFY(!previous->isEnabled());
    QVERIFY(!endOfChapter->isEnabled());

    QTemporaryDir dir;
    QString body;
    for (const char *title : {"Arrival", "The Storm", "Departure"})
        body += QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>%1</w:t></w:r></w:p>"
                               "<w:p><w:r><w:t>Some sentences of it. And more.</w:t></w:r></w:p>").arg(QLatin1String(title));
    const QString docx = dir.filePath(QStringLiteral("voyage.docx"));
    QVERIFY(writeZip(docx, docxEntries(body, QStringLiteral("<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/></w:style>"))));
    w->documentOpener()->open(docx);
    QTRY_VERIFY(!w->documentOpener()->isOpening());
    QTRY_VERIFY(next->isEnabled());
    QVERIFY(previous->isEnabled());
    QVERIFY(endOfChapter->isEnabled());
    menuAction(w, QStringLiteral("&View"), QStringLiteral("&Chapters…"))->trigger();
    ChapterList *list = w->chapterControls()->list();
    QVERIFY(list && list->isVisible());
    const auto titles = [list] {
        QStringList shown;
        for (int row = 0; row < list->list()->count(); ++row)
            shown.append(list->list()->item(row)->text());
        return shown;
    };
    QCOMPARE(titles(), (QStringList{QStringLiteral("Arrival"), QStringLiteral("The Storm"), QStringLiteral("Departure")}));

    QTextCursor storm(w->reText->document()->findBlockByNumber(2));
    QCOMPARE(storm.block().text(), QStringLiteral("The Storm"));
    storm.select(QTextCursor::BlockUnderCursor);
    storm.removeSelectedText();
    QTRY_COMPARE(titles(), (QStringList{QStringLiteral("Arrival"), QStringLiteral("Departure")}));

    const QString notes = dir.filePath(QStringLiteral("notes.txt"));
    QVERIFY(writeFile(notes, "Plain notes without a heading.\n"));
    w->reText->document()->setModified(false);
    w->documentOpener()->open(notes);
    QTRY_VERIFY(!w->documentOpener()->isOpening());
    QTRY_VERIFY(!next->isEnabled());
    QVERIFY(!previous->isEnabled());
    QVERIFY(!endOfChapter->isEnabled());
    QCOMPARE(titles(), QStringList());
}

void TestChapters::nextAndPreviousMoveTheCaret()
{
    QVERIFY(start());
    showBook();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->reText->setFocus();
    const auto caret = [this] { return w->reText->textCursor().position(); };
    const auto putCaret = [this](int position) {
        QTextCursor cursor = w->reText->textCursor();
        cursor.setPosition(position);
        w->reText->setTextCursor(cursor);
    };
    putCaret(0);
    // From the title to the first chapter, by the keys.
    QTest::keyClick(w->reText, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(caret(), chapterStart(0));
    QTest::keyClick(w->reText, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(caret(), chapterStart(1));
    // Within a chapter, Previous goes to its start; from there, to the one before.
    putCaret(chapterStart(1) + 40);
    QTest::keyClick(w->reText, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(caret(), chapterStart(1));
    QTest::keyClick(w->reText, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(caret(), chapterStart(0));
    // Nothing before the first, nor after the last.
    QTest::keyClick(w->reText, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(caret(), chapterStart(0));
    putCaret(chapterStart(3) + 10);
    QTest::keyClick(w->reText, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(caret(), chapterStart(3) + 10);
    QCOMPARE(w->session()->state(), ReadingSession::State::Idle);
}

// Next goes on to the next chapter's start; Previous back to the start of the chapter
// being heard once it is more than a few seconds in, else to the one before; the status
// line counts the sentences from there.
void TestChapters::nextAndPreviousMoveTheReading()
{
    QVERIFY(start());
    showBook();
    QAction *next = w->actions()->action(ReaderActions::NextChapter);
    QAction *previous = w->actions()->action(ReaderActions::PreviousChapter);
    w->session()->speak();
    QVERIFY(readsFrom(0));

    next->trigger();
    QVERIFY(readsFrom(chapterStart(0)));
    next->trigger();
    QVERIFY(readsFrom(chapterStart(1)));
    QTRY_VERIFY2(status().startsWith(QStringLiteral("Sentence %1 of %2 ").arg(headingSentence(1)).arg(Sentences)), qPrintable(status()));

    // Just begun: to the chapter before.
    previous->trigger();
    QVERIFY(readsFrom(chapterStart(0)));
    QTRY_VERIFY2(status().startsWith(QStringLiteral("Sentence %1 of %2 ").arg(headingSentence(0)).arg(Sentences)), qPrintable(status()));

    // The last sentence of the first chapter is more than three seconds in.
    next->trigger();
    QVERIFY(readsFrom(chapterStart(1)));
    const int lastSentence = chapterStart(2) - int(QStringLiteral("Boat 8 of chapter 2 went out past the harbour wall at dawn. ").size()) - 1;
    QTRY_VERIFY_WITH_TIMEOUT(w->session()->progress().position() >= lastSentence, 20000);
    QVERIFY(w->session()->progress().position() < chapterStart(2));
    previous->trigger();
    QVERIFY(readsFrom(chapterStart(1)));
    QTRY_VERIFY2(status().startsWith(QStringLiteral("Sentence %1 of %2 ").arg(headingSentence(1)).arg(Sentences)), qPrintable(status()));

    // Paused, the reading goes on from the chapter chosen, as Back One Sentence does.
    w->session()->pause();
    next->trigger();
    QVERIFY(readsFrom(chapterStart(2)));
    QCOMPARE(w->session()->state(), ReadingSession::State::Speaking);
    // The caret stayed with the reading.
    QTRY_VERIFY(w->reText->textCursor().selectionStart() >= chapterStart(2));
}

// Stopped before the jump's reading began, the reading is over: Next moves the caret again.
void TestChapters::jumpStoppedBeforeItIsHeard()
{
    QVERIFY(start());
    showBook();
    QAction *next = w->actions()->action(ReaderActions::NextChapter);
    w->session()->speak();
    QVERIFY(readsFrom(0));
    next->trigger();
    w->session()->stop();
    QTRY_COMPARE(w->session()->state(), ReadingSession::State::Idle);
    QTextCursor cursor = w->reText->textCursor();
    cursor.setPosition(chapterStart(1) + 10);
    w->reText->setTextCursor(cursor);
    next->trigger();
    QCOMPARE(w->reText->textCursor().position(), chapterStart(2));
    QCOMPARE(w->session()->state(), ReadingSession::State::Idle);
}

void TestChapters::chapterListGoesToTheChapterChosen()
{
    QVERIFY(start());
    showBook();
    w->actions()->action(ReaderActions::Chapters)->trigger();
    ChapterList *list = w->chapterControls()->list();
    QVERIFY(QTest::qWaitForWindowActive(list));
    QCOMPARE(list->list()->count(), Chapters);
    // The caret at the text's start is in no chapter yet.
    QCOMPARE(list->list()->currentRow(), -1);

    list->list()->setFocus();
    QTest::keyClick(list->list(), Qt::Key_Down);
    QTest::keyClick(list->list(), Qt::Key_Down);
    QTest::keyClick(list->list(), Qt::Key_Return);
    QCOMPARE(w->reText->textCursor().position(), chapterStart(1));
    QCOMPARE(w->session()->state(), ReadingSession::State::Idle);
    // Its heading at the top of the view, as a book opens at it.
    QVERIFY2(w->reText->cursorRect().top() < w->reText->cursorRect().height(), qPrintable(QString::number(w->reText->cursorRect().top())));

    // While reading, the reading goes there, and the list marks the chapter read.
    w->session()->speak();
    QVERIFY(readsFrom(0));
    list->list()->setCurrentRow(3);
    QTest::keyClick(list->list(), Qt::Key_Return);
    QVERIFY(readsFrom(chapterStart(3)));
    QTRY_COMPARE(list->list()->currentRow(), 3);
    // The keys of the speech commands work in the list's window too.
    QTest::keyClick(list->list(), Qt::Key_PageUp, Qt::ControlModifier);
    QVERIFY(readsFrom(chapterStart(2)));
    QTRY_COMPARE(list->list()->currentRow(), 2);

    // A row chosen right after an edit, before the list has caught up with it, goes to
    // the heading the row shows.
    w->session()->stop();
    QTRY_COMPARE(w->session()->state(), ReadingSession::State::Idle);
    QTextCursor firstHeading(w->reText->document());
    firstHeading.setPosition(chapterStart(0));
    firstHeading.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    firstHeading.removeSelectedText();
    QCOMPARE(list->list()->item(2)->text(), QStringLiteral("Chapter 3"));
    list->list()->setCurrentRow(2);
    QTest::keyClick(list->list(), Qt::Key_Return);
    QCOMPARE(w->reText->textCursor().position(), chapterStart(1));
    QCOMPARE(w->reText->textCursor().block().text(), QStringLiteral("Chapter 3"));

    QTest::keyClick(list->list(), Qt::Key_Escape);
    QVERIFY(!list->isVisible());
}

// Run out, the timer has faded the voice over its last seconds and stops the reading as
// Stop does: the caret on the last word, the place offered, the volume back for the next
// reading, and the Volume setting as it was.
void TestChapters::sleepTimerFadesAndStopsAtItsTime()
{
    QVERIFY(start("VoiceVolume=20\n"));
    showBook();
    const int volume = w->spVoice()->Volume();
    QCOMPARE(volume, 80);
    qint64 now = 0;
    SleepTimer *timer = w->sleepTimer();
    timer->setClock([&now] { return now; });
    SleepTimerMenu *menu = w->findChild<SleepTimerMenu *>();
    menu->choice(SleepTimer::Mode::AfterTime, 15)->trigger();
    QCOMPARE(status(), QStringLiteral("Sleep in 15:00"));
    QCOMPARE(w->desktopControls()->tray()->toolTip().section(QLatin1Char('\n'), 1), QStringLiteral("Sleep in 15:00"));

    QSignalSpy ended(w->session(), &ReadingSession::readingEnded);
    QSignalSpy words(w->session(), &ReadingSession::wordSpoken);
    w->session()->speak();
    QVERIFY(readsFrom(0));
    now = 14 * 60000 + 55000;
    QTRY_VERIFY2(status().endsWith(QStringLiteral(" \u00b7 Sleep in 0:05")), qPrintable(status()));
    QTRY_VERIFY(w->spVoice()->Volume() <= volume / 2 + 2);
    QVERIFY(w->spVoice()->Volume() >= volume / 2 - 2);
    QCOMPARE(w->tbVolume->value(), 20);

    now = 15 * 60000;
    QVERIFY(ended.wait(10000));
    QCOMPARE(ended.first().first().toBool(), true);
    QCOMPARE(w->session()->state(), ReadingSession::State::Idle);
    QCOMPARE(timer->mode(), SleepTimer::Mode::Off);
    QVERIFY(menu->choice(SleepTimer::Mode::Off)->isChecked());
    QCOMPARE(w->spVoice()->Volume(), volume);
    const int lastWord = words.last().first().toInt();
    QCOMPARE(w->reText->textCursor().selectionStart(), lastWord);
    QTRY_VERIFY2(status().contains(QStringLiteral(">Continue from sentence ")), qPrintable(status()));
    QVERIFY(!status().contains(QStringLiteral("Sleep")));
    QCOMPARE(w->desktopControls()->tray()->toolTip().section(QLatin1Char('\n'), 1), QString());

    m_reader->finish();
    w = nullptr;
    QVERIFY2(m_reader->configDat().contains("VoiceVolume=20\n"), m_reader->configDat().constData());
}

// At the end of the chapter being heard the reading stops as the next chapter's heading
// begins, which the place kept goes on from; the voice fades towards it.
void TestChapters::sleepTimerStopsAtTheEndOfTheChapter()
{
    QVERIFY(start());
    showBook();
    const int volume = w->spVoice()->Volume();
    int quietest = volume;
    QTimer listening;
    connect(&listening, &QTimer::timeout, this, [&] { quietest = qMin(quietest, w->spVoice()->Volume()); });
    listening.start(10);
    QSignalSpy ended(w->session(), &ReadingSession::readingEnded);
    QSignalSpy words(w->session(), &ReadingSession::wordSpoken);
    w->session()->speakFrom(chapterStart(1));
    QVERIFY(readsFrom(chapterStart(1)));
    w->findChild<SleepTimerMenu *>()->choice(SleepTimer::Mode::EndOfChapter)->trigger();
    QTRY_VERIFY2(status().endsWith(QStringLiteral(" \u00b7 Sleep at the end of the chapter")), qPrintable(status()));

    QVERIFY(ended.wait(20000));
    QCOMPARE(ended.first().first().toBool(), true);
    // Stopped as the next chapter's heading begins: the caret is on its first word.
    const int lastWord = words.last().first().toInt();
    QVERIFY2(lastWord > chapterStart(1) + 200 && lastWord <= chapterStart(2), qPrintable(QString::number(lastWord)));
    QVERIFY2(quietest < volume / 2, qPrintable(QString::number(quietest)));
    QCOMPARE(w->spVoice()->Volume(), volume);
    QCOMPARE(w->sleepTimer()->mode(), SleepTimer::Mode::Off);
    QTRY_VERIFY2(status().contains(QStringLiteral(">Continue from sentence %1 of %2<").arg(headingSentence(2)).arg(Sentences)),
                 qPrintable(status()));
}

// A copy read aside is not the document: its end is no chapter's, nor the end of the text.
void TestChapters::sleepTimerOutlastsACopyReadAside()
{
    QVERIFY(start());
    showBook();
    w->findChild<SleepTimerMenu *>()->choice(SleepTimer::Mode::EndOfChapter)->trigger();
    QSignalSpy ended(w->session(), &ReadingSession::readingEnded);
    w->session()->readAside(QStringLiteral("A copied line to read aside. And a second sentence of it."));
    QVERIFY(ended.wait(20000));
    QCOMPARE(ended.first().first().toBool(), false);
    QCOMPARE(w->sleepTimer()->mode(), SleepTimer::Mode::EndOfChapter);
}

LECTERN_TEST_MAIN_APPLICATION(TestChapters, SpeaksWithStandIn)

#include "tst_chapters.moc"
