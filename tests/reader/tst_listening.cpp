/*
 * Runs the whole reader window through ReaderFixture and presses keys in its text edit, reText,
 * while StandInEngine speaks. init starts a reader whose config turns clipboard watching off,
 * activates the window, puts the focus in reText and spies on wordSpoken; speak sets the text and
 * presses Ctrl+S. waitForWords counts from the moment it is called, so each wait means that many
 * more words, whatever was heard before. cleanup stops the session and only then drops the
 * fixture.
 */
#include "readerfixture.h"
#include "standinengine.h"
#include "testenvironment.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextEdit>

// Listening to a text: the text area while it is read, Pause and Stop, as the user
// gives them by their keys.
class TestListening : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keysDuringReadingLeaveTheText_data();
    void keysDuringReadingLeaveTheText();
    void selectionAndCopyWorkWhileReading();
    void spaceAndCtrlPPauseAndResume_data();
    void spaceAndCtrlPPauseAndResume();
    void stopKeepsTheCaretAndTheView();
    void rewindGoesToTheStart();
    void ctrlTabLeavesTheText();

private:
    void speak(const QString &text);
    bool waitForWords(int count);
    // Read through the window's own session, the one the keys act on.
    ReadingSession::State state() const { return w->session()->state(); }

    std::unique_ptr<ReaderFixture> m_reader;
    TfrmBrowser *w = nullptr;
    // Made in init after start(), once the window's session exists.
    std::unique_ptr<QSignalSpy> m_words;
};

namespace {

const QString Sentence = QStringLiteral("A sentence of the long text that is read aloud to the end. ");

} // namespace

void TestListening::init()
{
    // The text is the reader's config: WatchClipboard=0 under [Options] keeps clipboard watching
    // off in every test.
    m_reader = std::make_unique<ReaderFixture>("[Options]\nWatchClipboard=0\n");
    QVERIFY(m_reader->start());
    w = m_reader->window();
    w->activateWindow();
    // QTest key clicks go to reText, so the window must be active and reText focused before any
    // test presses a key.
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->reText->setFocus();
    m_words = std::make_unique<QSignalSpy>(w->session(), &ReadingSession::wordSpoken);
}

void TestListening::cleanup()
{
    // The session is stopped while the window still exists, before the fixture goes.
    w->session()->stop();
    m_reader.reset();
}

void TestListening::speak(const QString &text)
{
    w->reText->setPlainText(text);
    QTest::keyClick(w->reText, Qt::Key_S, Qt::ControlModifier);
}

bool TestListening::waitForWords(int count)
{
    // The target is fixed at the call: with 7 words heard and count 3, the wait ends at 10 words,
    // or fails after 10 s.
    const qsizetype target = m_words->count() + count;
    return QTest::qWaitFor([&] { return m_words->count() >= target; }, 10000);
}

void TestListening::keysDuringReadingLeaveTheText_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("letter") << int(Qt::Key_X);
    QTest::newRow("tab") << int(Qt::Key_Tab);
    QTest::newRow("backspace") << int(Qt::Key_Backspace);
    QTest::newRow("return") << int(Qt::Key_Return);
}

// The word being spoken is selected: a key used to replace it and stop the speech.
void TestListening::keysDuringReadingLeaveTheText()
{
    QFETCH(int, key);
    // Five sentences are long enough that the reading is still going after the two waits of three
    // words each.
    const QString text = Sentence.repeated(5);
    speak(text);
    QVERIFY(waitForWords(3));
    QTest::keyClick(w->reText, Qt::Key(key));
    QCOMPARE(w->reText->toPlainText(), text);
    // The key neither changed the text nor ended the reading.
    QCOMPARE(state(), ReadingSession::State::Speaking);
    QVERIFY(waitForWords(3));
    // Tab is left out: only the other keys are expected to set this status message.
    if (key != Qt::Key_Tab)
        QCOMPARE(w->lblFileStatus->text(), QStringLiteral("Stop reading to edit the text"));
    // Stopped, the text is for editing again.
    QTest::keyClick(w->reText, Qt::Key_T, Qt::ControlModifier);
    // Ctrl+T stops the reading; the session reaches Idle after the key, hence the retrying
    // compare.
    QTRY_COMPARE(state(), ReadingSession::State::Idle);
    QCOMPARE(w->lblFileStatus->text(), QString());
    w->reText->moveCursor(QTextCursor::End);
    QTest::keyClick(w->reText, Qt::Key_X);
    // Once stopped, a letter typed at the end goes into the text.
    QCOMPARE(w->reText->toPlainText(), text + QStringLiteral("x"));
}

void TestListening::selectionAndCopyWorkWhileReading()
{
    speak(Sentence.repeated(5));
    QVERIFY(waitForWords(2));
    // Paused, the session stops selecting spoken words, so the selection made below is not moved
    // under the test.
    w->session()->pause();
    QTextCursor caret = w->reText->textCursor();
    caret.setPosition(2);
    w->reText->setTextCursor(caret);
    QTest::keyClick(w->reText, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    // From position 2, just after "A ", Ctrl+Shift+Right selects to the start of the next word,
    // trailing space included.
    QCOMPARE(w->reText->textCursor().selectedText(), QStringLiteral("sentence "));
    QTest::keyClick(w->reText, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("sentence "));
}

void TestListening::spaceAndCtrlPPauseAndResume_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("ctrl+p") << int(Qt::Key_P) << int(Qt::ControlModifier);
}

void TestListening::spaceAndCtrlPPauseAndResume()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const QString text = Sentence.repeated(5);
    speak(text);
    QVERIFY(waitForWords(2));
    // The same key both pauses and, pressed again below, resumes.
    QTest::keyClick(w->reText, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(state(), ReadingSession::State::Paused);
    QVERIFY2(w->lblStatus->text().startsWith(QStringLiteral("Paused")), qPrintable(w->lblStatus->text()));
    const qsizetype heard = m_words->count();
    // Five words' time by StandInEngine::WordMs with no new word shows the pause holds.
    QTest::qWait(5 * StandInEngine::WordMs);
    QCOMPARE(m_words->count(), heard);
    QTest::keyClick(w->reText, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(state(), ReadingSession::State::Speaking);
    QVERIFY(waitForWords(2));
    QVERIFY(!w->lblStatus->text().startsWith(QStringLiteral("Paused")));
    // Pausing and resuming with Space typed no space into the text.
    QCOMPARE(w->reText->toPlainText(), text);
}

// Stop used to put the caret and the view back at the top of a long text.
void TestListening::stopKeepsTheCaretAndTheView()
{
    const QString text = Sentence.repeated(300);
    speak(text);
    // Reading starts at the 200th sentence of 300, far enough down that reText must have scrolled.
    w->session()->speakFrom(int(Sentence.size()) * 200);
    QVERIFY(waitForWords(4));
    QScrollBar *scroll = w->reText->verticalScrollBar();
    QVERIFY(scroll->value() > 0);
    QTest::keyClick(w->reText, Qt::Key_T, Qt::ControlModifier);
    QTRY_COMPARE(state(), ReadingSession::State::Idle);
    // The first argument of wordSpoken is the position of the last word heard.
    const int word = m_words->constLast().at(0).toInt();
    QVERIFY(word > int(Sentence.size()) * 200);
    const int scrolled = scroll->value();
    QVERIFY(scrolled > 0);
    // The caret is left at the start of the last word spoken, with no selection.
    QCOMPARE(w->reText->textCursor().position(), word);
    QVERIFY(!w->reText->textCursor().hasSelection());
    // Pending events are handled before the scroll value is checked again, so a late scroll would
    // show.
    QCoreApplication::processEvents();
    QCOMPARE(scroll->value(), scrolled);
}

void TestListening::rewindGoesToTheStart()
{
    speak(Sentence.repeated(300));
    w->session()->speakFrom(int(Sentence.size()) * 200);
    QVERIFY(waitForWords(2));
    // The spy is made before Ctrl+R so readingStarted cannot be missed.
    QSignalSpy started(w->session(), &ReadingSession::readingStarted);
    QTest::keyClick(w->reText, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(started.wait());
    QVERIFY(waitForWords(1));
    QCOMPARE(m_words->constLast().at(0).toInt(), 0);
    // The first word after Ctrl+R is at position 0 and the view is back at the top.
    QCOMPARE(w->reText->verticalScrollBar()->value(), 0);
}

// Tab is typed into the text; Ctrl+Tab used to be as well.
void TestListening::ctrlTabLeavesTheText()
{
    w->reText->setPlainText(Sentence);
    QTest::keyClick(w->reText, Qt::Key_Tab, Qt::ControlModifier);
    // Ctrl+Tab moves the focus forward to chkWatchClipboard, and Ctrl+Shift+Backtab moves it back
    // to tbVolume.
    QCOMPARE(QApplication::focusWidget(), w->chkWatchClipboard);
    w->reText->setFocus();
    QTest::keyClick(w->reText, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w->tbVolume);
    // Neither key put a tab character into the text.
    QCOMPARE(w->reText->toPlainText(), Sentence);
}

LECTERN_TEST_MAIN_APPLICATION(TestListening, SpeaksWithStandIn)

#include "tst_listening.moc"
