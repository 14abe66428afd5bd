/*
 * Drives the reader's window with its keys and its context menu, and records each Word and
 * Sentence signal from its voice as a stream number plus the position the text area shows at that
 * moment. init fills the text area with the four fixed sentences S1–S4 and connects both signals.
 * Each test then starts speech somewhere and compares the recorded positions with sentence offsets
 * computed from the literal strings. wordsFrom(stream) and lastStream() let a test ignore words
 * from speech that began before its own action. waitForWordsFrom spins the event loop until enough
 * words have arrived.
 */
#include "readerfixture.h"
#include "sinkrecorder.h"
#include "testenvironment.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>

// Starting anywhere and stepping back: the words heard, in order, as the text area shows
// them (the voice's positions moved back onto the whole text).
class TestNavigation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void speakFromCursorStartsAtTheCaretsWord();
    void speakFromCursorSpeaksOnlyTheSelection();
    void speakFromCursorWhilePausedIsHeard();
    void backOneSentence_data();
    void backOneSentence();
    void speakFromHereAtTheClickedWord();

private:
    // One recorded event: the voice's stream number and a character offset into the whole text.
    struct Heard {
        int stream;
        int position;
    };
    // Positions of the words shown since `stream` began.
    QList<int> wordsFrom(int stream) const;
    // Spins the event loop for up to 15 seconds until at least `count` words from `stream` onward
    // are recorded, and returns false on timeout.
    bool waitForWordsFrom(int stream, int count) const;
    // Stream number of the most recent word heard, or 0 before any word has arrived.
    int lastStream() const;

    // Owns the running reader. Resetting it in cleanup destroys the window, so w is only valid
    // between init and cleanup.
    std::unique_ptr<ReaderFixture> m_reader;
    TfrmBrowser *w = nullptr;
    // Filled by the signal lambdas connected in init and cleared there, so each test sees only its
    // own events.
    QList<Heard> m_words;
    QList<Heard> m_sentences;
};

namespace {

const QString S1 = QStringLiteral("The first sentence is here to start the reading with a few plain words. ");
const QString S2 = QStringLiteral("The second sentence is long enough to take more than one second to say aloud. ");
const QString S3 = QStringLiteral("The third sentence also runs on for a good while before it comes to its end. ");
const QString S4 = QStringLiteral("The fourth and last sentence closes the text.");
// Offset of each sentence's first character in the joined text. Every sentence but the last ends
// with a space, so S2Start is simply the size of S1, and so on.
const int S2Start = int(S1.size());
const int S3Start = int(S1.size() + S2.size());
const int S4Start = int(S1.size() + S2.size() + S3.size());

} // namespace

void TestNavigation::init()
{
    m_reader = std::make_unique<ReaderFixture>("[Options]\nWatchClipboard=0\nVoiceRate=0\n");
    QVERIFY(m_reader->start());
    w = m_reader->window();
    w->activateWindow();
    // Key clicks go to the focused widget, so the window must be active before any test sends one.
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->reText->setPlainText(S1 + S2 + S3 + S4);
    m_words.clear();
    m_sentences.clear();
    // After the window's own handlers: what the text area shows for each event.
    connect(w->spVoice(), &SpVoice::Word, w, [this](int stream, int, int) {
        // The window marks the spoken word as the text area's selection, so the selection start is
        // that word's offset in the whole text.
        m_words.append({stream, w->reText->textCursor().selectionStart()});
    });
    connect(w->spVoice(), &SpVoice::Sentence, w, [this](int stream, int, int length) {
        // Zero-length sentence events are skipped. The recorded position is the window's own start
        // of the current sentence.
        if (length > 0)
            m_sentences.append({stream, w->FSentenceStart()});
    });
}

void TestNavigation::cleanup()
{
    // w is still null when init failed before reaching the window, hence the check. Otherwise
    // speech is stopped while the window still exists, then the fixture is destroyed.
    if (w)
        w->session()->stop();
    m_reader.reset();
    w = nullptr;
}

QList<int> TestNavigation::wordsFrom(int stream) const
{
    QList<int> positions;
    for (const Heard &word : m_words) {
        // Keeps words of every stream numbered at or above `stream`. A test takes lastStream() + 1
        // before its action so that words of the speech it interrupts are left out.
        if (word.stream >= stream)
            positions << word.position;
    }
    return positions;
}

bool TestNavigation::waitForWordsFrom(int stream, int count) const
{
    return QTest::qWaitFor([&] { return wordsFrom(stream).size() >= count; }, 15000);
}

int TestNavigation::lastStream() const
{
    return m_words.isEmpty() ? 0 : m_words.constLast().stream;
}

void TestNavigation::speakFromCursorStartsAtTheCaretsWord()
{
    QTextCursor caret = w->reText->textCursor();
    // "The " takes offsets 0–3 of S3, so offset 6 is the "i" of "third". Speech must therefore
    // start at the word's beginning, S3Start + 4.
    caret.setPosition(S3Start + 6); // inside "third"
    w->reText->setTextCursor(caret);
    SinkRecorder recorder;
    QVERIFY(recorder.start());
    QTest::keyClick(w->reText, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(waitForWordsFrom(0, 3));
    // The audio recorded across the run must contain audible samples, so the words were really
    // spoken and not only signalled.
    QVERIFY2(SinkRecorder::audibleSamples(recorder.stop()) > 0, "nothing was heard");
    const QList<int> heard = wordsFrom(0);
    QCOMPARE(heard.first(), S3Start + 4);
    QVERIFY(std::is_sorted(heard.begin(), heard.end()));
    // The first sentence event also starts at the caret's word, not at S3's own beginning.
    QCOMPARE(m_sentences.first().position, S3Start + 4);
}

void TestNavigation::speakFromCursorSpeaksOnlyTheSelection()
{
    QTextCursor selection = w->reText->textCursor();
    selection.setPosition(S2Start);
    // Selects all of S2: the anchor sits at S2Start and the position at S3Start.
    selection.setPosition(S3Start, QTextCursor::KeepAnchor);
    w->reText->setTextCursor(selection);
    QSignalSpy ends(w->spVoice(), &SpVoice::EndStream);
    QTest::keyClick(w->reText, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(ends.wait(20000));
    const QList<int> heard = wordsFrom(0);
    QVERIFY(heard.size() >= 10);
    QCOMPARE(heard.first(), S2Start);
    // S2 ends with "aloud. ", so its last word starts 7 characters before S3Start. That word must
    // lie in [S3Start − 8, S3Start), and no word of S3 may appear.
    QVERIFY2(heard.last() >= S3Start - 8 && heard.last() < S3Start, qPrintable(QString::number(heard.last())));
    // The end of the part is the end of speech: caret back at the start, no italics left.
    QCOMPARE(w->reText->textCursor().position(), 0);
}

void TestNavigation::speakFromCursorWhilePausedIsHeard()
{
    QTest::keyClick(w->reText, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(waitForWordsFrom(0, 2));
    // Pauses the first speech after two words have been heard.
    QTest::keyClick(w->reText, Qt::Key_P, Qt::ControlModifier);
    QTextCursor caret = w->reText->textCursor();
    caret.setPosition(S4Start);
    w->reText->setTextCursor(caret);
    // The next stream number, so only the new speech's words are counted.
    const int stream = lastStream() + 1;
    QTest::keyClick(w->reText, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // Speaking from the caret must leave the paused state at once, before any word arrives.
    QVERIFY(!(w->session()->state() == ReadingSession::State::Paused));
    QVERIFY(waitForWordsFrom(stream, 2));
    QCOMPARE(wordsFrom(stream).first(), S4Start);
}

void TestNavigation::backOneSentence_data()
{
    QTest::addColumn<int>("startAt");      // where speech starts
    QTest::addColumn<int>("backIn");       // the sentence being spoken when going back
    QTest::addColumn<bool>("afterASecond"); // going back past its first second
    QTest::addColumn<int>("expected");
    // In each row, speech starts at startAt and Ctrl+B is pressed once the sentence at backIn is
    // reached. For example, row two presses within S3's first second and expects S2. Row four
    // starts at S3 by the caret, so S2 was never spoken, yet going back still lands on it.
    QTest::newRow("restarts the current sentence") << 0 << S2Start << true << S2Start;
    QTest::newRow("in the first second, the one before") << 0 << S3Start << false << S2Start;
    QTest::newRow("the one before from the first sentence") << 0 << S2Start << false << 0;
    QTest::newRow("a sentence never heard") << S3Start << S3Start << false << S2Start;
    QTest::newRow("first sentence of the text") << 0 << 0 << false << 0;
}

void TestNavigation::backOneSentence()
{
    QFETCH(int, startAt);
    QFETCH(int, backIn);
    QFETCH(bool, afterASecond);
    QFETCH(int, expected);
    QElapsedTimer sinceSentence;
    bool reached = false;
    // Starts the clock at the first non-empty Sentence event whose start equals backIn. `reached`
    // stops later events for the same sentence from restarting it.
    connect(w->spVoice(), &SpVoice::Sentence, w, [&](int, int, int length) {
        if (length > 0 && w->FSentenceStart() == backIn && !reached) {
            reached = true;
            sinceSentence.start();
        }
    });
    // A start of 0 speaks from the beginning with Ctrl+S. Any other start places the caret there
    // and uses Ctrl+Shift+S.
    if (startAt == 0) {
        QTest::keyClick(w->reText, Qt::Key_S, Qt::ControlModifier);
    } else {
        QTextCursor caret = w->reText->textCursor();
        caret.setPosition(startAt);
        w->reText->setTextCursor(caret);
        QTest::keyClick(w->reText, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    }
    QVERIFY(QTest::qWaitFor([&] { return reached; }, 20000));
    if (afterASecond) {
        // Waits 1.3 s, which is past the one-second mark with a margin, then checks speech is
        // still in that sentence, so going back must restart it rather than step further.
        QVERIFY(QTest::qWaitFor([&] { return sinceSentence.elapsed() > 1300; }, 5000));
        QCOMPARE(w->FSentenceStart(), backIn);
    }
    const int stream = lastStream() + 1;
    QTest::keyClick(w->reText, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(waitForWordsFrom(stream, 3));
    const QList<int> heard = wordsFrom(stream);
    QCOMPARE(heard.first(), expected);
    QVERIFY(std::is_sorted(heard.begin(), heard.end()));
}

void TestNavigation::speakFromHereAtTheClickedWord()
{
    const int inThird = S3Start + 6;
    QTextCursor at(w->reText->document());
    at.setPosition(inThird);
    // One pixel right of the centre of the caret rectangle at S3Start + 6, so the click lands
    // inside "third".
    const QPoint click = w->reText->cursorRect(at).center() + QPoint(1, 0);
    bool triggered = false;
    // Emitting the signal runs the menu's own event loop, so this zero-delay timer fires inside
    // it. It waits for the popup, checks the first entry, then closes the menu before triggering
    // the action.
    QTimer::singleShot(0, w, [&] {
        QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *speakFromHere = menu->actions().value(0);
        QCOMPARE(speakFromHere->text(), QStringLiteral("Speak from Here"));
        // The text area's own entries are still there.
        QVERIFY(menu->actions().size() > 5);
        menu->close();
        speakFromHere->trigger();
        triggered = true;
    });
    emit w->reText->customContextMenuRequested(click);
    QTRY_VERIFY(triggered);
    QVERIFY(waitForWordsFrom(0, 2));
    // The clicked word begins at S3Start + 4, just as in the caret test.
    QCOMPARE(wordsFrom(0).first(), S3Start + 4);
}

LECTERN_TEST_MAIN(TestNavigation, NeedsDisplay | NeedsAudio)

#include "tst_navigation.moc"
