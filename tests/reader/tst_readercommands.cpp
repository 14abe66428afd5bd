/*
 * Drives the reader's speech commands by Ctrl shortcuts on the window and checks the outcome two
 * ways: through three spies on the voice's Word, StartStream and EndStream signals, and through
 * SinkRecorder captures of the audio sink. init builds a fresh ReaderFixture for every test, with
 * clipboard watching off and a voice rate of 3. It loads LongText and attaches the spies, so each
 * test starts with zero counts. cleanup stops the session before the fixture is destroyed. Tests
 * wait for Word counts through waitForWords to know speech is under way before giving the next
 * command.
 */
#include "paintbox.h"
#include "readerfixture.h"
#include "sinkrecorder.h"
#include "testenvironment.h"

#include <QSignalSpy>
#include <QTextEdit>

// The speech commands as the user gives them, by their shortcuts, checked by what the
// null sink hears and by the voice's events.
class TestReaderCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void speakIsHeard();
    void pauseSilencesAndSpeakResumesWhereItStopped();
    void pauseWhileIdleMakesSpeakOnlyResume();
    void rewindDuringPauseEndsTheSpeech();
    void stopEndsTheSpeech();
    void soundsTheSameAfterManySpeakAndStops();
    void tumblecapRestsWhenSpeechEnds_data();
    void tumblecapRestsWhenSpeechEnds();

private:
    // Sends the key with Ctrl held to the window; the tests use S, P, R and T. Init waits for the
    // window to be active so that these clicks reach it.
    void press(Qt::Key key);
    // Words spoken so far: their character positions, in order.
    QList<int> wordPositions() const;
    // True once the Word spy holds at least count signals, waiting up to ten seconds. Counts run
    // from init or the last clear, so callers pass totals, such as beforePause.size() + 2.
    bool waitForWords(int count);
    // Speaks the text area to its end and measures what the sink heard.
    [[nodiscard]] bool hear(SinkRecorder::Hearing *hearing);

    // Rebuilt in every init and destroyed in cleanup, so no test inherits another's session or
    // settings.
    std::unique_ptr<ReaderFixture> m_reader;
    // Set to null again in cleanup, so a later cleanup after a failed init has nothing to stop.
    TfrmBrowser *w = nullptr;
    // Each entry holds one Word signal's arguments; wordPositions reads argument 1 as the word's
    // character position.
    std::unique_ptr<QSignalSpy> m_words;
    std::unique_ptr<QSignalSpy> m_starts;
    std::unique_ptr<QSignalSpy> m_ends;
};

// Five sentences, long enough that speech is still going when tests pause, rewind or stop after
// two or three words.
const QString LongText = QStringLiteral(
    "The quick brown fox jumps over the lazy dog. Pack my box with five dozen liquor jugs. "
    "How vexingly quick daft zebras jump. Sphinx of black quartz, judge my vow. "
    "Waltz, bad nymph, for quick jigs vex.");

void TestReaderCommands::init()
{
    // Every test gets a config.dat that turns clipboard watching off and sets the voice rate to 3.
    m_reader = std::make_unique<ReaderFixture>("[Options]\nWatchClipboard=0\nVoiceRate=3\n");
    QVERIFY(m_reader->start());
    w = m_reader->window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->reText->setPlainText(LongText);
    // The spies are attached after the text is set and before any command, so their counts start
    // at zero in each test.
    m_words = std::make_unique<QSignalSpy>(w->spVoice(), &SpVoice::Word);
    m_starts = std::make_unique<QSignalSpy>(w->spVoice(), &SpVoice::StartStream);
    m_ends = std::make_unique<QSignalSpy>(w->spVoice(), &SpVoice::EndStream);
}

void TestReaderCommands::cleanup()
{
    // Stops speech still running so it does not outlive the fixture; w is null when init failed
    // before reaching it.
    if (w)
        w->session()->stop();
    m_reader.reset();
    w = nullptr;
}

void TestReaderCommands::press(Qt::Key key)
{
    QTest::keyClick(w, key, Qt::ControlModifier);
}

QList<int> TestReaderCommands::wordPositions() const
{
    QList<int> positions;
    for (const QList<QVariant> &word : *m_words)
        positions << word.at(1).toInt();
    return positions;
}

bool TestReaderCommands::waitForWords(int count)
{
    return QTest::qWaitFor([&] { return m_words->count() >= count; }, 10000);
}

void TestReaderCommands::speakIsHeard()
{
    SinkRecorder recorder;
    QVERIFY(recorder.start());
    press(Qt::Key_S);
    // Four words in before the recording stops; the check below needs more audible samples than
    // SampleRate / 4, that is a quarter second of sound.
    QVERIFY(waitForWords(4));
    const QVector<qint16> heard = recorder.stop();
    QVERIFY2(SinkRecorder::audibleSamples(heard) > SinkRecorder::SampleRate / 4, "the sink heard no speech");
    // A single Speak starts exactly one stream.
    QCOMPARE(m_starts->count(), 1);
}

void TestReaderCommands::pauseSilencesAndSpeakResumesWhereItStopped()
{
    press(Qt::Key_S);
    QVERIFY(waitForWords(3));
    press(Qt::Key_P);
    QVERIFY((w->session()->state() == ReadingSession::State::Paused));
    const QList<int> beforePause = wordPositions();
    // The sink must stay silent for 700 ms while paused, and no Word may arrive meanwhile.
    QVERIFY(SinkRecorder::silentFor(700));
    QCOMPARE(wordPositions(), beforePause);

    // New text set before resuming shows that Speak while paused resumes the old speech; the
    // positions checked below still belong to LongText.
    w->reText->setPlainText(QStringLiteral("A different text that must not be spoken now."));
    SinkRecorder recorder;
    QVERIFY(recorder.start());
    press(Qt::Key_S);
    QVERIFY(!(w->session()->state() == ReadingSession::State::Paused));
    // Two more words than before the pause show the speech went on.
    QVERIFY(waitForWords(beforePause.size() + 2));
    QVERIFY(SinkRecorder::audibleSamples(recorder.stop()) > 0);

    // The same speech went on from the word after the pause: nothing repeated, nothing new.
    const QList<int> all = wordPositions();
    // The earlier words come back unchanged and in order, and the next word's position lies past
    // the last one heard before the pause.
    QCOMPARE(all.mid(0, beforePause.size()), beforePause);
    QVERIFY(all.at(beforePause.size()) > beforePause.last());
    // Still one stream: resuming started none.
    QCOMPARE(m_starts->count(), 1);
}

void TestReaderCommands::pauseWhileIdleMakesSpeakOnlyResume()
{
    // Pause with nothing spoken still puts the session in Paused.
    press(Qt::Key_P);
    QVERIFY((w->session()->state() == ReadingSession::State::Paused));
    // This first Speak only leaves the paused state: no stream starts and the sink stays silent
    // for 800 ms.
    press(Qt::Key_S);
    QVERIFY(!(w->session()->state() == ReadingSession::State::Paused));
    QVERIFY(SinkRecorder::silentFor(800));
    QCOMPARE(m_starts->count(), 0);

    // Only a second Speak starts the stream.
    press(Qt::Key_S);
    QTRY_COMPARE(m_starts->count(), 1);
}

void TestReaderCommands::rewindDuringPauseEndsTheSpeech()
{
    press(Qt::Key_S);
    QVERIFY(waitForWords(2));
    press(Qt::Key_P);
    // Rewind while paused leaves Paused and ends the stream: one EndStream, 600 ms of silence and
    // no second StartStream.
    press(Qt::Key_R);
    QVERIFY(!(w->session()->state() == ReadingSession::State::Paused));
    QTRY_COMPARE(m_ends->count(), 1);
    QVERIFY(SinkRecorder::silentFor(600));
    QCOMPARE(m_starts->count(), 1);
}

void TestReaderCommands::stopEndsTheSpeech()
{
    press(Qt::Key_S);
    QVERIFY(waitForWords(2));
    // Words counted when Stop is pressed; fewer than three more may still arrive before it takes
    // effect.
    const int spoken = m_words->count();
    press(Qt::Key_T);
    QTRY_COMPARE(m_ends->count(), 1);
    QVERIFY(SinkRecorder::silentFor(600));
    QVERIFY(m_words->count() < spoken + 3);
}

// Returns false if the recorder does not start or no new EndStream comes within 20 seconds. The
// EndStream count taken before Speak is the baseline, so only the stream started here ends the
// wait. On success *hearing gets the measurement.
bool TestReaderCommands::hear(SinkRecorder::Hearing *hearing)
{
    SinkRecorder recorder;
    if (!recorder.start())
        return false;
    const qsizetype ended = m_ends->count();
    press(Qt::Key_S);
    if (!QTest::qWaitFor([&] { return m_ends->count() > ended; }, 20000))
        return false;
    *hearing = SinkRecorder::measure(recorder.stop());
    return true;
}

// What a user does all day: Speak, and Stop, Pause or Skip after a moment, over and over.
void TestReaderCommands::soundsTheSameAfterManySpeakAndStops()
{
    // The same short sentence is heard before and after the cycles, so a change in length,
    // loudness or high-frequency share comes from the cycles.
    w->reText->setPlainText(QStringLiteral("How vexingly quick daft zebras jump."));
    SinkRecorder::Hearing before;
    QVERIFY(hear(&before));

    w->reText->setPlainText(LongText);
    // Thirty cycles of Speak then Stop, where cycle % 3 picks what comes between: 0 nothing, 1
    // Pause and Speak, 2 skipForward. Cycle 4 gives 4 % 3 = 1, a pause and resume.
    for (int cycle = 0; cycle < 30; ++cycle) {
        // Cleared each cycle so both waits count from this cycle's Speak.
        m_words->clear();
        press(Qt::Key_S);
        QVERIFY(waitForWords(2));
        if (cycle % 3 == 1) {
            press(Qt::Key_P);
            press(Qt::Key_S);
        } else if (cycle % 3 == 2) {
            w->session()->skipForward();
        }
        QVERIFY(waitForWords(3));
        press(Qt::Key_T);
    }

    w->reText->setPlainText(QStringLiteral("How vexingly quick daft zebras jump."));
    SinkRecorder::Hearing after;
    QVERIFY(hear(&after));
    const QString figures = QStringLiteral("before: %1 s, RMS %2, HF %3; after: %4 s, RMS %5, HF %6")
                                .arg(before.seconds).arg(before.rms).arg(before.highFrequencyShare)
                                .arg(after.seconds).arg(after.rms).arg(after.highFrequencyShare);
    // Tolerances are relative to the first hearing: length within 10 percent, RMS and
    // high-frequency share within 30 percent. With before.seconds of 2.0 the second hearing must
    // last 1.8 to 2.2 s. figures prints both measurements when a check fails.
    QVERIFY2(std::abs(after.seconds - before.seconds) <= before.seconds * 0.1, qPrintable(figures));
    QVERIFY2(std::abs(after.rms - before.rms) <= before.rms * 0.3, qPrintable(figures));
    QVERIFY2(std::abs(after.highFrequencyShare - before.highFrequencyShare) <= before.highFrequencyShare * 0.3,
             qPrintable(figures));
}

void TestReaderCommands::tumblecapRestsWhenSpeechEnds_data()
{
    // The row with Qt::Key_unknown presses no second key and lets a short sentence run to its end.
    QTest::addColumn<Qt::Key>("command");
    QTest::newRow("stop") << Qt::Key_T;
    QTest::newRow("rewind") << Qt::Key_R;
    QTest::newRow("end of the text") << Qt::Key_unknown;
}

// Whatever ends the speech, Tumblecap's face is the resting one once it has ended.
void TestReaderCommands::tumblecapRestsWhenSpeechEnds()
{
    QFETCH(Qt::Key, command);
    // The pbMic canvas before any speech is the resting face.
    const QImage resting = w->pbMic->canvas().toImage();
    QVERIFY(!resting.isNull());
    QList<QImage> atEnds;
    // Captured inside the EndStream handler, so it is the face shown at the moment the stream
    // ends.
    connect(w->spVoice(), &SpVoice::EndStream, w, [&] { atEnds << w->pbMic->canvas().toImage(); });
    if (command == Qt::Key_unknown)
        w->reText->setPlainText(QStringLiteral("Who would wish to watch whales?"));
    press(Qt::Key_S);
    // Waits for the face to change, so the command is given while speech is showing.
    QTRY_VERIFY(w->pbMic->canvas().toImage() != resting);
    if (command != Qt::Key_unknown)
        press(command);
    QVERIFY(QTest::qWaitFor([&] { return !atEnds.isEmpty(); }, 20000));
    // Only the first capture, from the first EndStream, is compared.
    QVERIFY(atEnds.first() == resting);
}

LECTERN_TEST_MAIN_APPLICATION(TestReaderCommands, NeedsDisplay | NeedsAudio)

#include "tst_readercommands.moc"
