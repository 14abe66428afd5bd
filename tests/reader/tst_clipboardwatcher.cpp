#include "documentopener.h"
#include "readerfixture.h"
#include "sinkrecorder.h"
#include "testenvironment.h"
#include "tfrmoptions.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>

// Text copied in another program is taken into the reader and spoken.
class TestClipboardWatcher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copiedTextIsSpokenOnceAndStaysOnTheClipboard();
    void copyingTheSameTextAgainSpeaksItAgain();
    void secretsAreNeitherSpokenNorShown();
    void replacedTextComesBackWithUndo();
    void closingWhileSpeakingIsSafe();
    void singleCharacterIsLeftAlone();
    void watchingOffLeavesTheClipboard();
    void nothingHappensWhileOptionsAreOpen();
    void minimisedReaderIsRestoredAndRaised();
    void copyWhileSpeakingQueuesBehind();
    void copyFromBeforeTheStartIsLeftAlone();
    void copyFromTheReaderIsLeftAlone();
    void copyWithADocumentOpenIsReadAside();

private:
    // Copies `text` as another program does: xclip owns the clipboard until someone else takes it.
    void copyElsewhere(const QString &text);
    QString clipboardElsewhere();
    // Whether `ticks` more ticks of the watcher have run.
    [[nodiscard]] bool watcherTicked(int ticks = 2);

    std::unique_ptr<ReaderFixture> m_reader;
    TfrmBrowser *w = nullptr;
    std::unique_ptr<QSignalSpy> m_starts;
};

void TestClipboardWatcher::init()
{
    m_reader = std::make_unique<ReaderFixture>("[Options]\nWatchClipboard=1\nVoiceRate=4\n");
    QVERIFY(m_reader->start());
    w = m_reader->window();
    m_starts = std::make_unique<QSignalSpy>(w->spVoice(), &SpVoice::StartStream);
}

void TestClipboardWatcher::cleanup()
{
    w->session()->stop();
    m_reader.reset();
}

void TestClipboardWatcher::copyElsewhere(const QString &text)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-i")});
    QVERIFY2(xclip.waitForStarted(), "xclip is needed to copy as another program");
    xclip.write(text.toUtf8());
    xclip.closeWriteChannel();
    // xclip forks a child that keeps the clipboard; the parent returns at once, maybe
    // before the child has taken the clipboard.
    QVERIFY(xclip.waitForFinished(5000));
    QTRY_COMPARE_WITH_TIMEOUT(clipboardElsewhere(), text, 5000);
}

QString TestClipboardWatcher::clipboardElsewhere()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-o")});
    xclip.waitForFinished(5000);
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

bool TestClipboardWatcher::watcherTicked(int ticks)
{
    QSignalSpy spy(w->timWatchClipboard, &QTimer::timeout);
    return QTest::qWaitFor([&] { return spy.count() >= ticks; }, 5000);
}

void TestClipboardWatcher::copiedTextIsSpokenOnceAndStaysOnTheClipboard()
{
    const QString text = QStringLiteral("Grüße aus Köln, 世界. Read me aloud!");
    SinkRecorder recorder;
    QVERIFY(recorder.start());
    copyElsewhere(text);
    QTRY_COMPARE_WITH_TIMEOUT(w->reText->toPlainText(), text, 3000);
    QTRY_COMPARE(m_starts->count(), 1);
    QSignalSpy ends(w->spVoice(), &SpVoice::EndStream);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 20000);
    QVERIFY2(SinkRecorder::audibleSamples(recorder.stop()) > SinkRecorder::SampleRate / 4, "nothing was heard");
    // The user can still paste what they copied, and it is not read out again.
    QVERIFY(watcherTicked());
    QCOMPARE(clipboardElsewhere(), text);
    QCOMPARE(m_starts->count(), 1);
}

void TestClipboardWatcher::copyingTheSameTextAgainSpeaksItAgain()
{
    copyElsewhere(QStringLiteral("Say it twice."));
    QTRY_COMPARE_WITH_TIMEOUT(m_starts->count(), 1, 3000);
    copyElsewhere(QStringLiteral("Say it twice."));
    QTRY_COMPARE_WITH_TIMEOUT(m_starts->count(), 2, 20000);
}

void TestClipboardWatcher::secretsAreNeitherSpokenNorShown()
{
    const QString before = w->reText->toPlainText();
    auto *secret = new QMimeData;
    secret->setText(QStringLiteral("correct horse battery staple"));
    secret->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    QApplication::clipboard()->setMimeData(secret);
    QVERIFY(watcherTicked());
    QCOMPARE(w->reText->toPlainText(), before);
    QCOMPARE(m_starts->count(), 0);
}

void TestClipboardWatcher::replacedTextComesBackWithUndo()
{
    const QString before = QStringLiteral("What I was writing.");
    w->reText->setPlainText(before);
    copyElsewhere(QStringLiteral("Copied from elsewhere."));
    QTRY_COMPARE_WITH_TIMEOUT(w->reText->toPlainText(), QStringLiteral("Copied from elsewhere."), 3000);
    w->session()->stop();
    w->reText->setFocus();
    QTest::keyClick(w->reText, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->reText->toPlainText(), before);
}

// Closing the window closes the voice's audio output, which runs the event loop: the
// watcher's tick may come in the middle of it.
void TestClipboardWatcher::closingWhileSpeakingIsSafe()
{
    for (int round = 0; round < 5; ++round) {
        w->reText->setPlainText(QStringLiteral("A sentence that is still being read when the window closes. ").repeated(5));
        QSignalSpy words(w->spVoice(), &SpVoice::Word);
        w->session()->speak();
        QTRY_VERIFY_WITH_TIMEOUT(words.count() >= 2, 10000);
        // A copy, and the watcher's tick due just then.
        w->timWatchClipboard->stop();
        copyElsewhere(QStringLiteral("Copied as the window closes, round %1.").arg(round));
        QMetaObject::invokeMethod(w, &TfrmBrowser::timWatchClipboardTimer, Qt::QueuedConnection);
        m_reader.reset();
        init();
    }
}

void TestClipboardWatcher::singleCharacterIsLeftAlone()
{
    const QString before = w->reText->toPlainText();
    copyElsewhere(QStringLiteral("x"));
    QVERIFY(watcherTicked());
    QCOMPARE(w->reText->toPlainText(), before);
    QCOMPARE(clipboardElsewhere(), QStringLiteral("x"));
    QCOMPARE(m_starts->count(), 0);
}

void TestClipboardWatcher::watchingOffLeavesTheClipboard()
{
    w->chkWatchClipboard->setChecked(false);
    copyElsewhere(QStringLiteral("Leave this where it is."));
    QVERIFY(watcherTicked());
    QCOMPARE(clipboardElsewhere(), QStringLiteral("Leave this where it is."));
    QCOMPARE(m_starts->count(), 0);
}

void TestClipboardWatcher::nothingHappensWhileOptionsAreOpen()
{
    const QString before = w->reText->toPlainText();
    w->frmOptions()->show();
    copyElsewhere(QStringLiteral("Wait for the options to close."));
    QVERIFY(watcherTicked());
    QCOMPARE(w->reText->toPlainText(), before);
    w->frmOptions()->hide();
    QTRY_COMPARE_WITH_TIMEOUT(w->reText->toPlainText(), QStringLiteral("Wait for the options to close."), 3000);
    QTRY_COMPARE(m_starts->count(), 1);
}

void TestClipboardWatcher::minimisedReaderIsRestoredAndRaised()
{
    w->showMinimized();
    QTRY_VERIFY(w->isMinimized());
    copyElsewhere(QStringLiteral("Come to the front."));
    QTRY_COMPARE_WITH_TIMEOUT(w->reText->toPlainText(), QStringLiteral("Come to the front."), 3000);
    QVERIFY(!w->isMinimized());
    QTRY_VERIFY(w->isActiveWindow());
}

void TestClipboardWatcher::copyWhileSpeakingQueuesBehind()
{
    QSignalSpy ends(w->spVoice(), &SpVoice::EndStream);
    copyElsewhere(QStringLiteral("The first copy is a longer sentence that is still being read."));
    QTRY_COMPARE_WITH_TIMEOUT(m_starts->count(), 1, 3000);
    copyElsewhere(QStringLiteral("Second copy."));
    QTRY_COMPARE_WITH_TIMEOUT(w->reText->toPlainText(), QStringLiteral("Second copy."), 3000);
    QCOMPARE(ends.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_starts->count(), 2, 20000);
    QCOMPARE(ends.count(), 1);
}

// What was on the clipboard when the reader started was copied for something else.
void TestClipboardWatcher::copyFromBeforeTheStartIsLeftAlone()
{
    m_reader.reset();
    copyElsewhere(QStringLiteral("Copied before the reader started."));
    init();
    const QString before = w->reText->toPlainText();
    QVERIFY(watcherTicked(3));
    QCOMPARE(w->reText->toPlainText(), before);
    QCOMPARE(m_starts->count(), 0);
    copyElsewhere(QStringLiteral("Copied after it started."));
    QTRY_COMPARE_WITH_TIMEOUT(w->reText->toPlainText(), QStringLiteral("Copied after it started."), 3000);
}

// Copying a word of the reader's own text used to replace the whole text with it.
void TestClipboardWatcher::copyFromTheReaderIsLeftAlone()
{
    const QString text = QStringLiteral("A long text of which one word is copied.");
    w->reText->setPlainText(text);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTextCursor word(w->reText->document());
    word.setPosition(7);
    word.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    w->reText->setTextCursor(word);
    QTest::keyClick(w->reText, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QApplication::clipboard()->ownsClipboard());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("text"));
    QVERIFY(watcherTicked(3));
    QCOMPARE(w->reText->toPlainText(), text);
    QCOMPARE(m_starts->count(), 0);
}

// An opened document stays: the copy is read without taking its place, and the document
// is what Speak reads afterwards.
void TestClipboardWatcher::copyWithADocumentOpenIsReadAside()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("memo.txt"));
    const QString memo = QStringLiteral("The memo that was opened.\nIt stays in the window.");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(memo.toUtf8());
    out.close();
    w->documentOpener()->open(file);
    QTRY_COMPARE(w->documentOpener()->file(), QFileInfo(file).absoluteFilePath());
    QCOMPARE(w->reText->toPlainText(), memo);

    QSignalSpy ends(w->spVoice(), &SpVoice::EndStream);
    QSignalSpy words(w->session(), &ReadingSession::wordSpoken);
    copyElsewhere(QStringLiteral("Words copied in another program."));
    QTRY_COMPARE_WITH_TIMEOUT(m_starts->count(), 1, 3000);
    QVERIFY2(w->lblFileStatus->text().contains(QStringLiteral("Words copied in another program")),
             qPrintable(w->lblFileStatus->text()));
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 20000);
    QVERIFY(!words.isEmpty());
    QCOMPARE(w->reText->toPlainText(), memo);
    QCOMPARE(w->documentOpener()->file(), QFileInfo(file).absoluteFilePath());
    QVERIFY(!w->reText->document()->isModified());
    // The text area never showed the copy's words.
    QVERIFY(!w->reText->textCursor().hasSelection());
    QVERIFY(!w->session()->isReadingAside());
    QCOMPARE(w->session()->sourceFile(), QFileInfo(file).absoluteFilePath());
}

LECTERN_TEST_MAIN_APPLICATION(TestClipboardWatcher, NeedsDisplay | NeedsAudio)

#include "tst_clipboardwatcher.moc"
