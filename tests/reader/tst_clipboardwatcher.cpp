#include "readerfixture.h"
#include "sinkrecorder.h"
#include "testenvironment.h"
#include "tfrmoptions.h"

#include <QCheckBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTextEdit>

// Text copied in another program is taken into the reader and spoken.
class TestClipboardWatcher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copiedTextIsSpokenAndClipboardEmptied();
    void singleCharacterIsLeftAlone();
    void watchingOffLeavesTheClipboard();
    void nothingHappensWhileOptionsAreOpen();
    void minimisedReaderIsRestoredAndRaised();
    void copyWhileSpeakingQueuesBehind();

private:
    // Copies `text` as another program does: xclip owns the clipboard until someone else takes it.
    void copyElsewhere(const QString &text);
    QString clipboardElsewhere();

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
    w->Stop();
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
    // xclip forks a child that keeps the clipboard; the parent returns at once.
    QVERIFY(xclip.waitForFinished(5000));
}

QString TestClipboardWatcher::clipboardElsewhere()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-o")});
    xclip.waitForFinished(5000);
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

void TestClipboardWatcher::copiedTextIsSpokenAndClipboardEmptied()
{
    const QString text = QStringLiteral("Grüße aus Köln, 世界. Read me aloud!");
    SinkRecorder recorder;
    QVERIFY(recorder.start());
    copyElsewhere(text);
    QTRY_COMPARE_WITH_TIMEOUT(w->reText->toPlainText(), text, 3000);
    QTRY_COMPARE(m_starts->count(), 1);
    QTRY_VERIFY(clipboardElsewhere().isEmpty());
    QTest::qWait(1000);
    QVERIFY2(SinkRecorder::audibleSamples(recorder.stop()) > SinkRecorder::SampleRate / 4, "nothing was heard");
}

void TestClipboardWatcher::singleCharacterIsLeftAlone()
{
    const QString before = w->reText->toPlainText();
    copyElsewhere(QStringLiteral("x"));
    QTest::qWait(2500);
    QCOMPARE(w->reText->toPlainText(), before);
    QCOMPARE(clipboardElsewhere(), QStringLiteral("x"));
    QCOMPARE(m_starts->count(), 0);
}

void TestClipboardWatcher::watchingOffLeavesTheClipboard()
{
    w->chkWatchClipboard->setChecked(false);
    copyElsewhere(QStringLiteral("Leave this where it is."));
    QTest::qWait(2500);
    QCOMPARE(clipboardElsewhere(), QStringLiteral("Leave this where it is."));
    QCOMPARE(m_starts->count(), 0);
}

void TestClipboardWatcher::nothingHappensWhileOptionsAreOpen()
{
    const QString before = w->reText->toPlainText();
    w->frmOptions()->show();
    copyElsewhere(QStringLiteral("Wait for the options to close."));
    QTest::qWait(2500);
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

LECTERN_TEST_MAIN_APPLICATION(TestClipboardWatcher, NeedsDisplay | NeedsAudio)

#include "tst_clipboardwatcher.moc"
