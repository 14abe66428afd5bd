/*
 * Drives the reader through settings the user changes in the options window and then checks what
 * is saved and what is heard. Each test builds a fixture from its own config text and picks a
 * voice with chooseVoice. withOptionsOpen opens the window from the File menu, runs a callback on
 * the page at index 2 and closes the window with OK. speakAndListen records the sound card while
 * the text is spoken and notes the selection at each Word signal. Tests compare the words shown
 * and the spoken seconds from two runs, and read the saved config through configDat.
 */
#include "enginevoices.h"
#include "documentopener.h"
#include "menuaction.h"
#include "messageboxcatcher.h"
#include "pronunciationeditor.h"
#include "readerfixture.h"
#include "sinkrecorder.h"
#include "testenvironment.h"
#include "testfiles.h"
#include "tfrmoptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

// The speech options as the user meets them: set in the options window, heard at the
// sound card, and the text area still showing the words as they were written.
class TestSpeechOptions : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void pronunciationIsHeardWhileTheWrittenWordIsShown();
    void skippedAddressesAreNeitherHeardNorShown();
    void pitchIsKeptForEachEngine();
    void unusableEntriesAreRefusedWithTheirReason();
    void lexiconsImportAndAMalformedOneKeepsTheList();
    void phonemeEntriesAreHeardAndKept();
    void speechDocumentsAreReadWithTheirMarkupUntilEdited();

private:
    // Every config starts with an [Options] section that sets WatchClipboard=0, and the caller's
    // sections follow it.
    void start(const QByteArray &configDat);
    // Runs `whileOpen` once the options window shows, then closes it with OK.
    void withOptionsOpen(const std::function<void()> &whileOpen);
    // The defaults act as a failure marker: when recording cannot start or the speech never ends,
    // speakAndListen returns {}, so a word comparison fails and shows "(speech did not end)".
    struct Hearing {
        QStringList shownWords{QStringLiteral("(speech did not end)")}; // the selection at each word, repeats merged
        // A value of -1 means nothing was measured.
        double seconds = -1;
    };
    Hearing speakAndListen();
    bool chooseVoice(const QString &id);

    std::unique_ptr<ReaderFixture> m_reader;
    // This points into the window owned by m_reader and is cleared in cleanup together with it.
    TfrmBrowser *w = nullptr;
};

void TestSpeechOptions::start(const QByteArray &configDat)
{
    m_reader = std::make_unique<ReaderFixture>("[Options]\nWatchClipboard=0\n" + configDat);
    QVERIFY(m_reader->start());
    w = m_reader->window();
}

void TestSpeechOptions::cleanup()
{
    // Dropping the fixture after each test means every test starts again from its own config.
    m_reader.reset();
    w = nullptr;
}

void TestSpeechOptions::withOptionsOpen(const std::function<void()> &whileOpen)
{
    TfrmOptions *options = w->frmOptions();
    bool ran = false;
    // The callback is queued before the menu action fires, because trigger() only returns after
    // the window has closed; the QVERIFY(ran) that follows depends on this.
    QTimer::singleShot(0, w, [&] {
        // If the window never shows, the callback returns without setting ran, so the check after
        // trigger() fails rather than the test hanging on an open window.
        if (!QTest::qWaitFor([&] { return options->isVisible(); }))
            return;
        options->PageControl1->setCurrentIndex(2);
        whileOpen();
        ran = true;
        // OK saves as well as closes, and the configDat checks made after each withOptionsOpen
        // call rely on that.
        options->cmdSave->click();
    });
    menuAction(w, QStringLiteral("&File"), QStringLiteral("&Options"))->trigger();
    QVERIFY(ran);
    QVERIFY(!options->isVisible());
}

TestSpeechOptions::Hearing TestSpeechOptions::speakAndListen()
{
    QStringList shown;
    // The handle is kept so the slot can be disconnected before return, since the lambda captures
    // the local list by reference.
    const auto noteWord = connect(w->spVoice(), &SpVoice::Word, w, [&] {
        const QString word = w->reText->textCursor().selectedText();
        // Repeats are merged, so when several Word events land on the same selection they count
        // once. For example, every word of a long replacement phrase shows "NASA", which is
        // recorded a single time.
        if (shown.isEmpty() || shown.last() != word)
            shown.append(word);
    });
    SinkRecorder recorder;
    if (!recorder.start())
        return {};
    // The spy exists before speak() is called, so an EndStream that comes quickly is not missed.
    QSignalSpy ends(w->spVoice(), &SpVoice::EndStream);
    w->session()->speak();
    const bool ended = ends.wait(30000);
    // The recorder is stopped before the timeout check, so a speech that never ends still stops
    // the recording.
    const QVector<qint16> samples = recorder.stop();
    disconnect(noteWord);
    if (!ended)
        return {};
    return {shown, SinkRecorder::measure(samples).seconds};
}

bool TestSpeechOptions::chooseVoice(const QString &id)
{
    // The loop calls setCurrentIndex and also emits activated, because Qt emits activated only for
    // user choices. It returns false when no entry gives a voice with the wanted id.
    for (int i = 0; i < w->cbVoices->count(); ++i) {
        w->cbVoices->setCurrentIndex(i);
        emit w->cbVoices->activated(i);
        if (w->spVoice()->Voice()->Id() == id)
            return true;
    }
    return false;
}

// A short word said as a long phrase: the phrase is heard (the speech takes longer), and
// every word of it shows the word as written.
void TestSpeechOptions::pronunciationIsHeardWhileTheWrittenWordIsShown()
{
    start(QByteArray());
    QVERIFY(chooseVoice(EngineVoices::Espeak));
    w->reText->setPlainText(QStringLiteral("Ask NASA today."));
    const Hearing before = speakAndListen();
    // This first run, made before any entry exists, gives the baseline time.
    QCOMPARE(before.shownWords, (QStringList{"Ask", "NASA", "today"}));

    withOptionsOpen([this] {
        PronunciationEditor *list = w->frmOptions()->pronunciation;
        list->edPattern->setText(QStringLiteral("nasa"));
        list->edSpokenAs->setText(QStringLiteral("the National Aeronautics and Space Administration"));
        list->cmdAdd->click();
        QCOMPARE(list->tblEntries->rowCount(), 1);
    });
    // A saved entry is the pattern, a tab, the spoken text, a tab and the flags ("w" here),
    // followed by Count.
    QVERIFY(m_reader->configDat().contains(
        "[Pronunciation]\nEntry1=nasa\tthe National Aeronautics and Space Administration\tw\nCount=1\n"));

    const Hearing after = speakAndListen();
    QCOMPARE(after.shownWords, (QStringList{"Ask", "NASA", "today"}));
    qInfo("spoken for %.2f s before the entry, %.2f s with it", before.seconds, after.seconds);
    // With the entry, the run must be more than 1.5 s longer than the baseline; the shown words
    // stay as written.
    QVERIFY2(after.seconds > before.seconds + 1.5, "the longer phrase was not heard");
}

void TestSpeechOptions::skippedAddressesAreNeitherHeardNorShown()
{
    start("[Speech]\nSkipAddresses=1\n");
    QVERIFY(chooseVoice(EngineVoices::Espeak));
    w->reText->setPlainText(QStringLiteral("Write to ann@example.com or see https://example.org/a?b=1 today."));
    const Hearing skipped = speakAndListen();
    // The e-mail address and the URL are neither selected nor heard.
    QCOMPARE(skipped.shownWords, (QStringList{"Write", "to", "or", "see", "today"}));
    // Nothing left to say still ends, and the reader is ready for the next text.
    w->reText->setPlainText(QStringLiteral("www.example.org"));
    // A text that is only an address still sends EndStream, gives no words and lasts under 0.1 s.
    const Hearing nothing = speakAndListen();
    QCOMPARE(nothing.shownWords, QStringList());
    QVERIFY(nothing.seconds < 0.1);
    w->reText->setPlainText(QStringLiteral("Write to ann@example.com or see https://example.org/a?b=1 today."));

    withOptionsOpen([this] {
        // The checkbox reflects the SkipAddresses=1 read at start.
        QVERIFY(w->frmOptions()->chkSkipAddresses->isChecked());
        w->frmOptions()->chkSkipAddresses->setChecked(false);
    });
    const Hearing spoken = speakAndListen();
    QVERIFY(spoken.shownWords.size() > skipped.shownWords.size());
    qInfo("spoken for %.2f s skipping the addresses, %.2f s with them", skipped.seconds, spoken.seconds);
    // With addresses spoken, the run must be more than 1 s longer than the skipping run.
    QVERIFY(spoken.seconds > skipped.seconds + 1);
    QVERIFY(m_reader->configDat().contains("[Speech]\nSkipAddresses=0\n"));
}

// Each engine keeps its own pitch: the options show and change the chosen voice's.
void TestSpeechOptions::pitchIsKeptForEachEngine()
{
    // Pitch is stored per engine under [Pitch], keyed by the engine's name.
    start("[Pitch]\neSpeak NG=6\n");
    QVERIFY(chooseVoice(EngineVoices::Espeak));
    QCOMPARE(w->spVoice()->Pitch(), 6);
    withOptionsOpen([this] {
        TfrmOptions *options = w->frmOptions();
        QCOMPARE(options->lblPitch->text(), QStringLiteral("Pitch of the eSpeak NG voices:"));
        QCOMPARE(options->sePitch->value(), 6);
        options->sePitch->setValue(-3);
    });
    QCOMPARE(w->spVoice()->Pitch(), -3);
    QVERIFY(m_reader->configDat().contains("[Pitch]\neSpeak NG=-3\n"));

    QVERIFY(chooseVoice(EngineVoices::Flite));
    // Flite has no saved pitch, so it uses 0, not the -3 set for eSpeak NG.
    QCOMPARE(w->spVoice()->Pitch(), 0);
    withOptionsOpen([this] {
        QCOMPARE(w->frmOptions()->lblPitch->text(), QStringLiteral("Pitch of the Flite voices:"));
        w->frmOptions()->sePitch->setValue(4);
    });
    // Switching back and forth shows that each engine kept its own value: -3 and 4.
    QVERIFY(chooseVoice(EngineVoices::Espeak));
    QCOMPARE(w->spVoice()->Pitch(), -3);
    QVERIFY(chooseVoice(EngineVoices::Flite));
    QCOMPARE(w->spVoice()->Pitch(), 4);
}

// A bad expression is refused when added; a list file adds its good lines to the list
// and names the others.
void TestSpeechOptions::unusableEntriesAreRefusedWithTheirReason()
{
    start(QByteArray());
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("list.txt"));
    QVERIFY(writeFile(fileName, "GP\tgeneral practitioner\nSQL sequel\n[a-\tx\tr\n"));

    MessageBoxCatcher boxes;
    withOptionsOpen([&] {
        PronunciationEditor *list = w->frmOptions()->pronunciation;
        // The pattern has an unclosed parenthesis, so with the regex box checked it is refused and
        // the table stays empty.
        list->edPattern->setText(QStringLiteral("(\\d+"));
        list->chkRegex->setChecked(true);
        list->cmdAdd->click();
        // MessageBoxCatcher collects each box's text; QTRY waits until the box has appeared.
        QTRY_COMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.at(0).startsWith(QStringLiteral("\"(\\d+\" is not a valid regular expression: missing closing parenthesis")),
                 qPrintable(boxes.texts.at(0)));
        QCOMPARE(list->tblEntries->rowCount(), 0);

        list->chkRegex->setChecked(false);
        list->edPattern->setText(QStringLiteral("Dr"));
        list->edSpokenAs->setText(QStringLiteral("Doctor"));
        list->cmdAdd->click();
        // An import appends to the list, so the GP line lands in row 1, after "Dr".
        list->importList(fileName);
        QTRY_COMPARE(boxes.texts.size(), 2);
        // The count covers only the accepted lines, and each refused line is named by its number
        // in the file with its reason.
        QCOMPARE(boxes.texts.at(1),
                 QStringLiteral("1 entries were imported. These lines were left out:\n"
                                "Line 2: expected the word, a tab, how it is spoken and optionally a tab and flags\n"
                                "Line 3: \"[a-\" is not a valid regular expression: missing terminating ] for character "
                                "class at character 4."));
        QCOMPARE(list->tblEntries->rowCount(), 2);
        QCOMPARE(list->tblEntries->item(1, 1)->text(), QStringLiteral("general practitioner"));
    });
    // Entries are saved numbered in table order.
    QVERIFY(m_reader->configDat().contains("[Pronunciation]\nEntry1=Dr\tDoctor\tw\nEntry2=GP\tgeneral practitioner\tw\nCount=2\n"));
}

// A lexicon adds its entries; one that is no well-formed XML is refused with its line and
// column, and the list stays as it was.
void TestSpeechOptions::lexiconsImportAndAMalformedOneKeepsTheList()
{
    start(QByteArray());
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.pls"));
    const QString bad = dir.filePath(QStringLiteral("bad.xml"));
    QVERIFY(writeFile(good, "<lexicon xmlns=\"http://www.w3.org/2005/01/pronunciation-lexicon\" version=\"1.0\" alphabet=\"ipa\">\n"
                       "<lexeme><grapheme>tomato</grapheme><phoneme>təˈmɑːtoʊ</phoneme></lexeme>\n"
                       "<lexeme><grapheme>click</grapheme><phoneme>ʘ</phoneme></lexeme>\n</lexicon>\n"));
    QVERIFY(writeFile(bad, "<lexicon>\n<lexeme><grapheme>lost</grapheme>\n"));

    MessageBoxCatcher boxes;
    withOptionsOpen([&] {
        PronunciationEditor *list = w->frmOptions()->pronunciation;
        list->importList(good);
        QTRY_COMPARE(boxes.texts.size(), 1);
        QCOMPARE(boxes.texts.at(0), QStringLiteral("1 entries were imported. These lines were left out:\n"
                                                   "Line 3: The IPA symbol \"\u0298\" (U+0298) in \"\u0298\" has no espeak-ng phoneme."));
        QCOMPARE(list->tblEntries->rowCount(), 1);
        QCOMPARE(list->tblEntries->item(0, 5)->text(), QStringLiteral("yes"));
        list->importList(bad);
        QTRY_COMPARE(boxes.texts.size(), 2);
        // A parse error refuses the whole file with its line and column, and the row imported
        // earlier stays.
        QCOMPARE(boxes.texts.at(1), QStringLiteral("Unable to read the lexicon %1: line 3, column 1: Premature end of document.").arg(bad));
        QCOMPARE(list->tblEntries->rowCount(), 1);
    });
    // An entry imported from the lexicon is saved with flags "wp".
    QVERIFY(m_reader->configDat().contains("[Pronunciation]\nEntry1=tomato\ttəˈmɑːtoʊ\twp\nCount=1\n"));
}

// An IPA entry made in the options is heard in place of the word while the word as
// written is shown, and it is kept in the settings.
void TestSpeechOptions::phonemeEntriesAreHeardAndKept()
{
    start(QByteArray());
    QVERIFY(chooseVoice(EngineVoices::Espeak));
    w->reText->setPlainText(QStringLiteral("Ask NASA today."));
    const Hearing before = speakAndListen();

    MessageBoxCatcher boxes;
    withOptionsOpen([&] {
        PronunciationEditor *list = w->frmOptions()->pronunciation;
        list->edPattern->setText(QStringLiteral("nasa"));
        // The same symbol is refused when entered by hand, and nothing is added.
        list->edSpokenAs->setText(QStringLiteral("ʘ"));
        list->chkPhonemes->setChecked(true);
        list->cmdAdd->click();
        QTRY_COMPARE(boxes.texts.size(), 1);
        QCOMPARE(boxes.texts.at(0), QStringLiteral("The IPA symbol \"\u0298\" (U+0298) in \"\u0298\" has no espeak-ng phoneme."));
        QCOMPARE(list->tblEntries->rowCount(), 0);
        // The phrase is written four times so that the difference in time is large enough to
        // measure above 0.8 s.
        list->edSpokenAs->setText(QStringLiteral("ˈnæsə ˈnæsə ˈnæsə ˈnæsə"));
        list->cmdAdd->click();
        QCOMPARE(list->tblEntries->rowCount(), 1);
    });
    const Hearing after = speakAndListen();
    QCOMPARE(after.shownWords, (QStringList{"Ask", "NASA", "today"}));
    qInfo("spoken for %.2f s before the entry, %.2f s with it", before.seconds, after.seconds);
    QVERIFY2(after.seconds > before.seconds + 0.8, "the phonemes were not heard");
    QVERIFY(m_reader->configDat().contains("\twp\nCount=1\n"));
}

// A speech document, whatever its name, shows its text; its sub is heard (the speech
// takes longer) while the word written is shown. An edit lets the markup go.
void TestSpeechOptions::speechDocumentsAreReadWithTheirMarkupUntilEdited()
{
    start(QByteArray());
    QVERIFY(chooseVoice(EngineVoices::Espeak));
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("talk.txt"));
    // The file is named .txt but holds SSML; it must be read as a speech document all the same.
    QVERIFY(writeFile(fileName, "<?xml version=\"1.0\"?>\n<speak xmlns=\"http://www.w3.org/2001/10/synthesis\">\n"
                       "  <p>Ask <sub alias=\"the National Aeronautics and Space Administration\">NASA</sub> today.</p>\n"
                       "</speak>\n"));
    w->documentOpener()->open(fileName);
    // QTRY waits for the open to finish, which shows the text with the markup removed.
    QTRY_COMPARE(w->reText->toPlainText(), QStringLiteral("Ask NASA today."));
    const Hearing marked = speakAndListen();
    QCOMPARE(marked.shownWords, (QStringList{"Ask", "NASA", "today"}));

    // Adding a space edits the text, and after the edit the text is spoken without the markup, so
    // the alias is no longer heard.
    w->reText->moveCursor(QTextCursor::End);
    w->reText->insertPlainText(QStringLiteral(" "));
    const Hearing edited = speakAndListen();
    QCOMPARE(edited.shownWords, (QStringList{"Ask", "NASA", "today"}));
    qInfo("spoken for %.2f s with the sub, %.2f s once edited", marked.seconds, edited.seconds);
    // The marked run must be more than 1.5 s longer than the edited one.
    QVERIFY2(marked.seconds > edited.seconds + 1.5, "the alias was not heard");
}

LECTERN_TEST_MAIN(TestSpeechOptions, NeedsDisplay | NeedsAudio)
#include "tst_speechoptions.moc"
