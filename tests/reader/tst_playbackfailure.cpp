#include "enginecrashtexts.h"
#include "lecternerror.h"
#include "messageboxcatcher.h"
#include "readerfixture.h"
#include "sinkrecorder.h"
#include "soundserver.h"
#include "testenvironment.h"

#include <QSignalSpy>
#include <QTextEdit>

// The sound server goes away while the reader speaks, then comes back; the speech engine
// crashes on a text, and is back for the next.
class TestPlaybackFailure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lostSoundEndsTheSpeechAndSpeakWorksAgain();
    void engineCrashIsToldOnceAndSpeakWorksAgain_data();
    void engineCrashIsToldOnceAndSpeakWorksAgain();

private:
    // Speaks the text area; false while the audio output cannot be opened yet.
    bool trySpeak(TfrmBrowser *window);

    SoundServer m_server;
};

void TestPlaybackFailure::initTestCase()
{
    // Before anything opens the audio, which connects to the server named at that time.
    QVERIFY(m_server.start());
}

bool TestPlaybackFailure::trySpeak(TfrmBrowser *window)
{
    try {
        window->session()->speak();
        return true;
    } catch (const LecternError &) {
        return false;
    }
}

void TestPlaybackFailure::lostSoundEndsTheSpeechAndSpeakWorksAgain()
{
    ReaderFixture reader("[Options]\nWatchClipboard=0\nVoiceRate=3\n");
    QVERIFY(reader.start());
    TfrmBrowser *w = reader.window();
    MessageBoxCatcher boxes;
    w->reText->setPlainText(QStringLiteral("This text is cut short when the sound goes away. ").repeated(6));
    QSignalSpy words(w->spVoice(), &SpVoice::Word);
    QSignalSpy ends(w->spVoice(), &SpVoice::EndStream);
    w->session()->speak();
    QTRY_VERIFY_WITH_TIMEOUT(words.count() >= 2, 10000);

    m_server.kill();
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 10000);
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().contains(QLatin1String("sound server")), qPrintable(boxes.texts.first()));
    QCOMPARE(boxes.icons.first(), QMessageBox::Critical);

    QVERIFY(m_server.start());
    SinkRecorder recorder;
    QVERIFY(recorder.start());
    w->reText->setPlainText(QStringLiteral("The sound is back."));
    words.clear();
    QVERIFY(QTest::qWaitFor([&] { return trySpeak(w); }, 20000));
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 2, 20000);
    QCOMPARE(words.count(), 4);
    QVERIFY2(SinkRecorder::audibleSamples(recorder.stop()) > SinkRecorder::SampleRate / 4, "nothing was heard");
    QCOMPARE(boxes.texts.size(), 1);
}

void TestPlaybackFailure::engineCrashIsToldOnceAndSpeakWorksAgain_data()
{
    EngineCrashTexts::addRows();
}

// As if the text had been copied with the clipboard watcher on: it is simply spoken.
// Outside AddressSanitizer the engine survives the use after free, and speaks the text.
void TestPlaybackFailure::engineCrashIsToldOnceAndSpeakWorksAgain()
{
    QFETCH(QString, text);
    ReaderFixture reader("[Options]\nWatchClipboard=0\n");
    QVERIFY(reader.start());
    TfrmBrowser *w = reader.window();
    MessageBoxCatcher boxes;
    QSignalSpy words(w->spVoice(), &SpVoice::Word);
    QSignalSpy ends(w->spVoice(), &SpVoice::EndStream);
    w->reText->setPlainText(text);
    QVERIFY(QTest::qWaitFor([&] { return trySpeak(w); }, 20000));
    QTRY_VERIFY_WITH_TIMEOUT(words.count() >= 1 || ends.count() == 1, 10000);
    w->session()->stop();
    QTRY_COMPARE(ends.count(), 1);
    const qsizetype told = words.isEmpty() ? 1 : 0;
    QTRY_COMPARE(boxes.texts.size(), told);
    if (told)
        QCOMPARE(boxes.texts.first(), QStringLiteral("The speech engine stopped on this text; it has been restarted."));
    if (QByteArrayView(QTest::currentDataTag()) == "stack smashing")
        QCOMPARE(told, 1);

    SinkRecorder recorder;
    QVERIFY(recorder.start());
    w->reText->setPlainText(QStringLiteral("The engine is back."));
    words.clear();
    w->session()->speak();
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 2, 20000);
    QCOMPARE(words.count(), 4);
    QVERIFY2(SinkRecorder::audibleSamples(recorder.stop()) > SinkRecorder::SampleRate / 4, "nothing was heard");
    QCOMPARE(boxes.texts.size(), told);
}

LECTERN_TEST_MAIN_APPLICATION(TestPlaybackFailure, NeedsDisplay | NeedsAudio)

#include "tst_playbackfailure.moc"
