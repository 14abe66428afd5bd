/*
 * Runs SpVoice against the real speech engines (espeak-ng, Flite and the speech service) and
 * checks the voices it lists, the events it raises and the audio the run's null sink hears. Each
 * test function gets a fresh voice with every event kind turned on, and an event log attached to
 * it; cleanup takes them down again. A typical test picks a voice by id from its data row, speaks
 * asynchronously, and lets the event loop run until the log holds the stream's End. It then
 * compares the logged words, sentences and timings, and the recorded samples, with what the text
 * should give. Some tests start the speechhelper program with a changed environment to see the
 * voice without a sound server, without the speech service or with extra Flite voice files.
 */
#include "enginecrashtexts.h"
#include "enginevoices.h"
#include "errorof.h"
#include "lecternerror.h"
#include "sinkrecorder.h"
#include "soxi.h"
#include "spvoice.h"
#include "testenvironment.h"
#include "voiceeventlog.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

// The voice against the real engine, heard through the test run's null sink.
class TestSpVoice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void voicesAreListedWithTheirAttributes();
    void speakAsyncPlaysOneStreamInOrder_data();
    void speakAsyncPlaysOneStreamInOrder();
    void sentencesFarApartAreAllSpoken_data();
    void sentencesFarApartAreAllSpoken();
    void eventsWaitForTheirAudio_data();
    void eventsWaitForTheirAudio();
    void rateChangesTheDuration_data();
    void rateChangesTheDuration();
    void volumeZeroIsSilent_data();
    void volumeZeroIsSilent();
    void serviceSoundsAsLoudAsEspeak_data();
    void serviceSoundsAsLoudAsEspeak();
    void secondSpeakPlaysAfterTheFirst();
    void speakWithoutFlagsReturnsWhenSpoken();
    void pauseHaltsAndResumeContinues_data();
    void pauseHaltsAndResumeContinues();
    void pauseWhileIdleHoldsQueuedText();
    void skipMovesOnThroughTheQueue_data();
    void skipMovesOnThroughTheQueue();
    void awkwardTextsStartAndEnd_data();
    void awkwardTextsStartAndEnd();
    void hugeTextStartsAtOnceAndStops_data();
    void hugeTextStartsAtOnceAndStops();
    void longTextStoppedManyTimesSpeaksAgain_data();
    void longTextStoppedManyTimesSpeaksAgain();
    void engineCrashCostsOneText_data();
    void engineCrashCostsOneText();
    void soundsTheSameAfterManyInterruptions();
    void stoppedVoiceCanGoAtOnce();
    void fileOutputThenLoudspeakersAgain_data();
    void fileOutputThenLoudspeakersAgain();
    void fliteVoiceFilesAreListed();
    void serviceVoiceCannotRender_data();
    void serviceVoiceCannotRender();
    void serviceVoicesOnlyWhenTheServiceRuns();
    void badCallsThrowClearErrors();
    void noAudioDevice();

private:
    // Whether `stream` raised EndStream in time; QVERIFY it, so that a missing end fails
    // the test there and then.
    [[nodiscard]] bool waitForEnd(int stream, int timeoutMs = 20000);
    // Speaks `text` to its end, measuring what the sink heard and the stream's buffer
    // latency while it played.
    [[nodiscard]] bool hear(const QString &text, SinkRecorder::Hearing *hearing, qint64 *latencyUsecs);
    // Speaks a long text and interrupts it once in one of several ways, then stops it.
    [[nodiscard]] bool interrupt(int way);
    // Speaks with the voice of the data row's "voice" column.
    [[nodiscard]] bool useVoiceOfRow();
    // Polls the voice list for up to 30 seconds for a token whose Id equals `id`, and makes it the
    // current voice; returns false, with the current voice left as it was, when none turns up.
    [[nodiscard]] bool useVoice(const QString &id);
    // The texts of the stream's Word events, as the log's selected() cuts them out of `text`; the
    // tests compare these lists with the words they expect.
    QStringList wordsOf(int stream, const QString &text) const
    {
        return m_log->selected(VoiceEventLog::Word, stream, text);
    }

    // The voice under test, built anew by init for every test function and data row.
    std::unique_ptr<SpVoice> m_voice;
    // Records the voice's events with their kind, stream, time and figures; it is built on
    // m_voice, so it must go first when both are reset.
    std::unique_ptr<VoiceEventLog> m_log;
};

namespace {

// Twelve words with single spaces between them, so that split(' ') gives exactly the Word list
// expected; several seconds of speech at normal rate.
const QString twelveWords = QStringLiteral("alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima");

} // namespace

void TestSpVoice::init()
{
    m_voice = std::make_unique<SpVoice>();
    // Every event kind is asked for, so that the log also sees phonemes, visemes and levels, which
    // several tests check.
    m_voice->setEventInterests(SVEAllEvents);
    m_log = std::make_unique<VoiceEventLog>(m_voice.get());
}

void TestSpVoice::cleanup()
{
    // The log observes the voice, so it is destroyed before the voice, the reverse of the order
    // init made them in.
    m_log.reset();
    m_voice.reset();
}

bool TestSpVoice::useVoiceOfRow()
{
    // Needs a "voice" column in the current data row, from EngineVoices::addRows or from a column
    // added by hand as in skipMovesOnThroughTheQueue_data.
    QFETCH(QString, voice);
    return useVoice(voice);
}

bool TestSpVoice::useVoice(const QString &voice)
{
    SpObjectTokenPtr token;
    // The speech service's voices come a few seconds after the first voice was made.
    const bool listed = QTest::qWaitFor([&] {
        const SpObjectTokens voices = m_voice->GetVoices();
        const auto found = std::find_if(voices.cbegin(), voices.cend(),
                                        [&voice](const SpObjectTokenPtr &candidate) { return candidate->Id() == voice; });
        // `token` is written on every poll, so after a timeout it is null and after success it
        // holds the match.
        token = found != voices.cend() ? *found : nullptr;
        return token != nullptr;
    }, 30000);
    if (!listed)
        return false;
    // Set only once the token is found, so an unknown id never changes the voice.
    m_voice->setVoice(token);
    return true;
}

bool TestSpVoice::waitForEnd(int stream, int timeoutMs)
{
    // qWaitFor runs the event loop while it polls, so the voice's queued events reach the log;
    // with the default of 20 seconds a missing End fails the calling test.
    return QTest::qWaitFor([&] { return m_log->has(VoiceEventLog::End, stream); }, timeoutMs);
}

bool TestSpVoice::hear(const QString &text, SinkRecorder::Hearing *hearing, qint64 *latencyUsecs)
{
    // Recording starts before Speak, so the first samples of the utterance are in the capture.
    SinkRecorder recorder;
    if (!recorder.start())
        return false;
    const int stream = m_voice->Speak(text, SVSFlagsAsync);
    // The first Word event shows the stream is playing; the latency is read then, while the stream
    // is still open, and not after its end.
    if (!QTest::qWaitFor([&] { return m_log->has(VoiceEventLog::Word, stream); }, 10000))
        return false;
    *latencyUsecs = SinkRecorder::playbackLatencyUsecs();
    if (!waitForEnd(stream))
        return false;
    *hearing = SinkRecorder::measure(recorder.stop());
    return true;
}

bool TestSpVoice::interrupt(int way)
{
    // Two sentences, so that after skipping one there are still words left to wait for.
    const int stream = m_voice->Speak(QStringLiteral("Two sentences are spoken here. And this is the second one."), SVSFlagsAsync);
    const auto wordsAtLeast = [&](qsizetype count) {
        return QTest::qWaitFor([&] { return m_log->ofKind(VoiceEventLog::Word, stream).size() >= count; }, 10000);
    };
    if (!wordsAtLeast(2))
        return false;
    // way % 4 picks the interruption: 0 none, 1 a pause followed at once by a resume, 2 a skip of
    // one sentence, 3 a change of rate and voice. Over ways 0 to 29, kinds 0 and 1 come eight
    // times and kinds 2 and 3 seven times.
    switch (way % 4) {
    case 1:
        m_voice->Pause();
        m_voice->Resume();
        break;
    case 2:
        m_voice->Skip(QStringLiteral("Sentence"), 1);
        break;
    case 3: {
        // Rate and voice apply from the next text; change them back and forth.
        const SpObjectTokens voices = m_voice->GetVoices();
        // way % 8 is 3 or 7 here, so the rate swings between 6 and 0: way 3 gives 6, way 7 gives
        // 0, way 11 gives 6 again.
        m_voice->setRate(way % 8 == 3 ? 6 : 0);
        // The index wraps round the list, so each change of kind 3 picks another voice: way 3
        // takes the fourth voice, way 7 the eighth.
        m_voice->setVoice(voices.at(way % voices.size()));
        break;
    }
    }
    // A third word after the interruption shows the stream is still being spoken.
    if (!wordsAtLeast(3))
        return false;
    // Skipping the largest int count of sentences stops the rest of the queue; End is looked for
    // straight after, so the skip must raise EndStream before it returns.
    m_voice->Skip(QStringLiteral("Sentence"), 2147483647);
    return m_log->has(VoiceEventLog::End, stream);
}

void TestSpVoice::voicesAreListedWithTheirAttributes()
{
    // Runs a program for at most 30 seconds and splits its trimmed standard output into lines.
    const auto countLines = [](const QString &program, const QStringList &arguments) {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
    };
    // One line of espeak-ng's listing is not a voice, so it is taken off the count.
    const qsizetype espeakVoices = countLines(QStringLiteral("espeak-ng"), {QStringLiteral("--voices")}).size() - 1;
    // The ids of Flite's five built-in voices, all of which must be listed.
    const QStringList fliteVoices{"flite:cmu_us_slt", "flite:cmu_us_rms", "flite:cmu_us_awb", "flite:cmu_us_kal16",
                                  "flite:cmu_us_kal"};
    // The service lists each voice once as itself ("none") and once with each variant.
    const QStringList serviceList = countLines(QStringLiteral("spd-say"), {QStringLiteral("-o"), QStringLiteral("espeak-ng"),
                                                                          QStringLiteral("-L")});
    // Counts the lines of voices listed as themselves, so that variants are left out of the total.
    const qsizetype serviceVoices = std::count_if(serviceList.cbegin(), serviceList.cend(), [](const QString &line) {
        return line.trimmed().endsWith(QLatin1String(" none"));
    });
    // A low count would mean the service listing failed, and would make the size check below
    // meaningless.
    QVERIFY(serviceVoices > 100);

    // VoicesChanged comes once, when the service's voices join the list; exactly one signal is
    // expected within 30 seconds.
    QSignalSpy voicesChanged(m_voice.get(), &SpVoice::VoicesChanged);
    QTRY_COMPARE_WITH_TIMEOUT(voicesChanged.size(), 1, 30000);
    const SpObjectTokens voices = m_voice->GetVoices();
    // The list holds every espeak-ng voice, the five Flite voices and one entry for each service
    // voice.
    QCOMPARE(voices.size(), espeakVoices + fliteVoices.size() + serviceVoices);
    QSet<QString> ids;
    QSet<QString> descriptions;
    // A description that starts with a non-space and ends with "(language, espeak-ng)", where the
    // language is letters, digits and hyphens.
    const QRegularExpression serviceName(QStringLiteral("^\\S.* \\([a-zA-Z0-9-]+, espeak-ng\\)$"));
    // language, script, region, variants, private use
    const QRegularExpression bcp47(QStringLiteral(
        "^[a-z]{2,8}(-[A-Z][a-z]{3})?(-[A-Z]{2}|-[0-9]{3})?(-[a-z0-9]{3,8})*(-x(-[a-z0-9]{1,8})+)?$"));
    // For each voice, check its vendor by position and the form of its description and attributes.
    for (qsizetype i = 0; i < voices.size(); ++i) {
        const SpObjectToken &voice = *voices.at(i);
        // Each engine's voices in one run, in a fixed order, so that voices keep their places.
        const bool service = i >= espeakVoices + fliteVoices.size();
        const QString vendor = i < espeakVoices ? QStringLiteral("eSpeak NG")
                               : !service       ? QStringLiteral("Flite")
                                                : QStringLiteral("Speech Dispatcher");
        QCOMPARE(voice.GetAttribute(QStringLiteral("Vendor")), vendor);
        // The service's voices are listed under its name, each by its own: "Name (language, module)".
        if (service)
            QVERIFY2(serviceName.match(voice.GetDescription()).hasMatch(), qPrintable(voice.GetDescription()));
        else
            QVERIFY(voice.GetDescription().startsWith(vendor + QLatin1Char(' ')));
        // A description shows no underscores, as an id such as cmu_us_slt would.
        QVERIFY(!voice.GetDescription().contains(QLatin1Char('_')));
        QVERIFY(!voice.GetAttribute(QStringLiteral("Name")).isEmpty());
        // Name and Age must be set for every voice.
        QVERIFY(!voice.GetAttribute(QStringLiteral("Age")).isEmpty());
        // The service does not say whose voice it is.
        QVERIFY(QStringList({"Male", "Female"}).contains(voice.GetAttribute(QStringLiteral("Gender")))
                || (service && voice.GetAttribute(QStringLiteral("Gender")).isEmpty()));
        // The language must be a BCP 47 tag such as en-US or cmn-Latn-x-pinyin; the tag is printed
        // when it is not.
        QVERIFY2(bcp47.match(voice.GetAttribute(QStringLiteral("Language"))).hasMatch(),
                 qPrintable(voice.GetAttribute(QStringLiteral("Language"))));
        // An attribute no voice sets reads as empty.
        QVERIFY(voice.GetAttribute(QStringLiteral("Colour")).isEmpty());
        ids.insert(voice.Id());
        descriptions.insert(voice.GetDescription());
    }
    // Ids and descriptions are both unique: their sets are as large as the list.
    QCOMPARE(ids.size(), voices.size());
    QCOMPARE(descriptions.size(), voices.size());
    for (const QString &flite : fliteVoices)
        QVERIFY(ids.contains(flite));
    // The service also appears as a voice of its own, under the id EngineVoices::Speechd.
    QVERIFY(ids.contains(EngineVoices::Speechd));

    // A filter of Name=Value pairs, separated by semicolons, picks exactly one voice, and it is
    // the voice a new SpVoice starts with.
    const SpObjectTokens american = m_voice->GetVoices(QStringLiteral("Language=en-US;Vendor=eSpeak NG"));
    QCOMPARE(american.size(), 1);
    QCOMPARE(american.first()->GetDescription(), QStringLiteral("eSpeak NG English (America)"));
    QCOMPARE(m_voice->Voice()->Id(), american.first()->Id());
    // Of Flite's voices, exactly one is female.
    QCOMPARE(m_voice->GetVoices(QStringLiteral("Vendor=Flite;Gender=Female")).size(), 1);
}

void TestSpVoice::speakAsyncPlaysOneStreamInOrder_data()
{
    // One row per engine voice, each with the "voice" column that useVoiceOfRow reads.
    EngineVoices::addRows();
}

void TestSpVoice::speakAsyncPlaysOneStreamInOrder()
{
    QVERIFY(useVoiceOfRow());
    SinkRecorder recorder;
    QVERIFY(recorder.start());
    const QString text = QStringLiteral("Hello there. How are you today?");
    const int stream = m_voice->Speak(text, SVSFlagsAsync);
    // Events are queued, not raised inside Speak, so the log is still empty when the call returns.
    QVERIFY(m_log->entries.isEmpty()); // nothing is raised inside Speak
    QVERIFY(waitForEnd(stream));
    const QVector<qint16> heard = recorder.stop();

    const auto &entries = m_log->entries;
    // The stream opens with its Start and closes with its End; there is one Start, and every entry
    // carries this stream's number.
    QCOMPARE(entries.first().kind, VoiceEventLog::Start);
    QCOMPARE(entries.last().kind, VoiceEventLog::End);
    QCOMPARE(m_log->ofKind(VoiceEventLog::Start).size(), 1);
    for (const auto &entry : entries)
        QCOMPARE(entry.stream, stream);
    // Word events leave out punctuation, while Sentence events keep it, as the two lists show.
    QCOMPARE(wordsOf(stream, text), QStringList({"Hello", "there", "How", "are", "you", "today"}));
    QCOMPARE(m_log->selected(VoiceEventLog::Sentence, stream, text),
             QStringList({"Hello there.", "How are you today?"}));
    // More than half a second of audible samples, at SinkRecorder::SampleRate samples per second.
    QVERIFY(SinkRecorder::audibleSamples(heard) > SinkRecorder::SampleRate / 2);
    QFETCH(QString, voice);
    if (voice == EngineVoices::Speechd)
        return; // the service reports no sounds and no levels
    // Phoneme ids lie in 1..49 and viseme ids in 0..21.
    for (const auto &phoneme : m_log->ofKind(VoiceEventLog::Phoneme))
        QVERIFY(phoneme.currentId >= 1 && phoneme.currentId <= 49);
    for (const auto &viseme : m_log->ofKind(VoiceEventLog::Viseme))
        QVERIFY(viseme.currentId >= 0 && viseme.currentId <= 21);
    const auto levels = m_log->ofKind(VoiceEventLog::Level);
    // Over twenty level events, all in 0..100, with silences at 0 and speech above 40.
    QVERIFY(levels.size() > 20);
    QVERIFY(std::all_of(levels.cbegin(), levels.cend(), [](const auto &entry) { return entry.level >= 0 && entry.level <= 100; }));
    QVERIFY(std::any_of(levels.cbegin(), levels.cend(), [](const auto &entry) { return entry.level == 0; }));
    QVERIFY(std::any_of(levels.cbegin(), levels.cend(), [](const auto &entry) { return entry.level > 40; }));
}

void TestSpVoice::sentencesFarApartAreAllSpoken_data()
{
    EngineVoices::addRows();
}

// Long runs of spaces (a text pasted from a PDF) make a short text many characters long:
// a text sent to the engine in pieces must lose nothing where one piece ends.
void TestSpVoice::sentencesFarApartAreAllSpoken()
{
    QVERIFY(useVoiceOfRow());
    // 700 spaces between sentences make a text of 12 + 700 + 18 + 700 + 13 = 1443 characters for
    // only eight words.
    const QString gap(700, QLatin1Char(' '));
    const QString text = QStringLiteral("Hello there.") + gap + QStringLiteral("How are you today?") + gap
                         + QStringLiteral("Fine, thanks.");
    const int stream = m_voice->Speak(text, SVSFlagsAsync);
    QVERIFY(waitForEnd(stream));
    // All eight words and all three sentences come through, none lost where one piece ends and the
    // next begins.
    QCOMPARE(wordsOf(stream, text), QStringList({"Hello", "there", "How", "are", "you", "today", "Fine", "thanks"}));
    QCOMPARE(m_log->selected(VoiceEventLog::Sentence, stream, text),
             QStringList({"Hello there.", "How are you today?", "Fine, thanks."}));
    // The pieces form a single stream: one Start and one End.
    QCOMPARE(m_log->ofKind(VoiceEventLog::Start).size(), 1);
    QCOMPARE(m_log->ofKind(VoiceEventLog::End).size(), 1);
}

void TestSpVoice::eventsWaitForTheirAudio_data()
{
    EngineVoices::addRows();
}

void TestSpVoice::eventsWaitForTheirAudio()
{
    QVERIFY(useVoiceOfRow());
    const int stream = m_voice->Speak(twelveWords, SVSFlagsAsync);
    QVERIFY(waitForEnd(stream));
    // Times are taken from the log, so they show when each event was raised.
    const qint64 start = m_log->ofKind(VoiceEventLog::Start).first().atMs;
    const qint64 end = m_log->ofKind(VoiceEventLog::End).first().atMs;
    const auto words = m_log->ofKind(VoiceEventLog::Word);
    QCOMPARE(words.size(), 12);
    // "lima" is spoken near the end of the audio: its event must not come early.
    QVERIFY2(words.last().atMs - start > (end - start) * 3 / 4,
             qPrintable(QStringLiteral("last word at %1 ms of %2 ms").arg(words.last().atMs - start).arg(end - start)));
    // Word events come in order: their times never go backwards.
    for (qsizetype i = 1; i < words.size(); ++i)
        QVERIFY(words[i].atMs >= words[i - 1].atMs);
}

void TestSpVoice::rateChangesTheDuration_data()
{
    EngineVoices::addRows();
}

void TestSpVoice::rateChangesTheDuration()
{
    QVERIFY(useVoiceOfRow());
    const QString text = QStringLiteral("This sentence shows how fast the voice is speaking.");
    QMap<int, qint64> duration;
    // Rate 0 first, as the yardstick for the fastest and slowest rates.
    for (const int rate : {0, 10, -10}) {
        m_voice->setRate(rate);
        const int stream = m_voice->Speak(text, SVSFlagsAsync);
        QVERIFY(waitForEnd(stream));
        // Each stream's length is the time from its Start to its End.
        duration[rate] = m_log->ofKind(VoiceEventLog::End, stream).first().atMs
                         - m_log->ofKind(VoiceEventLog::Start, stream).first().atMs;
        QCOMPARE(wordsOf(stream, text).size(), 9);
    }
    // At rate 10 the text takes less than half the time: 3000 ms at rate 0 allows under 1500 ms.
    QVERIFY2(duration[10] * 2 < duration[0], qPrintable(QStringLiteral("%1 ms vs %2 ms").arg(duration[10]).arg(duration[0])));
    // speech-dispatcher's slowest rate takes about twice its normal time (1.99 to 2.05
    // times, measured), so twice is no margin: one and a half times is clearly slower.
    QVERIFY2(duration[-10] * 2 > duration[0] * 3, qPrintable(QStringLiteral("%1 ms vs %2 ms").arg(duration[-10]).arg(duration[0])));
}

void TestSpVoice::volumeZeroIsSilent_data()
{
    EngineVoices::addRows();
}

void TestSpVoice::volumeZeroIsSilent()
{
    QVERIFY(useVoiceOfRow());
    SinkRecorder recorder;
    QVERIFY(recorder.start());
    // Volume is set before Speak, so the whole stream plays at zero.
    m_voice->setVolume(0);
    const int stream = m_voice->Speak(QStringLiteral("You should not hear this."), SVSFlagsAsync);
    QVERIFY(waitForEnd(stream));
    // Nothing audible is heard, yet the words are still raised.
    QCOMPARE(SinkRecorder::audibleSamples(recorder.stop()), 0);
    QVERIFY(m_log->has(VoiceEventLog::Word, stream));
    QFETCH(QString, voice);
    if (voice == EngineVoices::Speechd)
        return; // the service reports no levels
    const auto levels = m_log->ofKind(VoiceEventLog::Level);
    QVERIFY(!levels.isEmpty());
    // Every level reported at volume zero is 0.
    QVERIFY(std::all_of(levels.cbegin(), levels.cend(), [](const auto &entry) { return entry.level == 0; }));
}

void TestSpVoice::serviceSoundsAsLoudAsEspeak_data()
{
    QTest::addColumn<int>("volume");
    QTest::newRow("full") << 100;
    QTest::newRow("half") << 50;
}

// The service's espeak-ng and ours, at the same volume, within 2 dB of each other and
// never at full scale.
void TestSpVoice::serviceSoundsAsLoudAsEspeak()
{
    // The same volume goes to both voices, so their levels can be compared.
    QFETCH(int, volume);
    m_voice->setVolume(volume);
    const QString text = QStringLiteral("The same sentence, as loud with either voice.");
    QMap<QString, double> level;
    // The same text with espeak-ng and then with the service's espeak-ng, each recorded by itself.
    for (const QString &id : {EngineVoices::Espeak, EngineVoices::Speechd}) {
        QVERIFY(useVoice(id));
        SinkRecorder recorder;
        QVERIFY(recorder.start());
        QVERIFY(waitForEnd(m_voice->Speak(text, SVSFlagsAsync)));
        const QVector<qint16> heard = recorder.stop();
        level[id] = SinkRecorder::speechLevel(heard);
        // A peak below 32000 shows neither voice reaches the 16-bit limit of 32767.
        QVERIFY2(SinkRecorder::peak(heard) < 32000, qPrintable(QStringLiteral("%1 peaks at %2").arg(id).arg(SinkRecorder::peak(heard))));
    }
    // Level ratio in decibels: a ratio of 1.2 gives 20·log10(1.2) ≈ 1.58 dB and passes; 1.3 gives
    // about 2.28 dB and fails.
    const double decibels = 20 * std::log10(level[EngineVoices::Speechd] / level[EngineVoices::Espeak]);
    QVERIFY2(std::abs(decibels) < 2, qPrintable(QStringLiteral("the service is %1 dB louder").arg(decibels)));
}

void TestSpVoice::secondSpeakPlaysAfterTheFirst()
{
    // A faster rate keeps the two texts short.
    m_voice->setRate(5);
    const int first = m_voice->Speak(QStringLiteral("First text."), SVSFlagsAsync);
    const int second = m_voice->Speak(QStringLiteral("Second text."), SVSFlagsAsync);
    // Each Speak gets its own stream number.
    QVERIFY(second != first);
    QVERIFY(waitForEnd(second));
    // Only Start and End are kept, to check the order of the two streams.
    QList<QPair<VoiceEventLog::Kind, int>> streamEvents;
    for (const auto &entry : m_log->entries) {
        if (entry.kind == VoiceEventLog::Start || entry.kind == VoiceEventLog::End)
            streamEvents.append({entry.kind, entry.stream});
    }
    const QList<QPair<VoiceEventLog::Kind, int>> expected = {
        {VoiceEventLog::Start, first}, {VoiceEventLog::End, first},
        {VoiceEventLog::Start, second}, {VoiceEventLog::End, second}};
    // The second stream starts only after the first has ended: queued texts play one after the
    // other.
    QCOMPARE(streamEvents, expected);
    QCOMPARE(wordsOf(second, QStringLiteral("Second text.")), QStringList({"Second", "text"}));
}

void TestSpVoice::speakWithoutFlagsReturnsWhenSpoken()
{
    m_voice->setRate(5);
    // Without SVSFlagsAsync, Speak returns only once the text is spoken, so End is already in the
    // log.
    const int stream = m_voice->Speak(QStringLiteral("Wait for me."), SVSFDefault);
    QVERIFY(m_log->has(VoiceEventLog::End, stream));
    QCOMPARE(wordsOf(stream, QStringLiteral("Wait for me.")), QStringList({"Wait", "for", "me"}));
}

void TestSpVoice::pauseHaltsAndResumeContinues_data()
{
    EngineVoices::addRows();
}

void TestSpVoice::pauseHaltsAndResumeContinues()
{
    QVERIFY(useVoiceOfRow());
    // Rate 3 keeps words coming quickly, so three words arrive soon.
    m_voice->setRate(3);
    const int stream = m_voice->Speak(twelveWords, SVSFlagsAsync);
    QTRY_VERIFY(m_log->ofKind(VoiceEventLog::Word).size() >= 3);
    m_voice->Pause();
    // No event may be raised while paused; the count here is what the log must still hold after
    // the wait.
    const qsizetype eventsAtPause = m_log->entries.size();

    // The speech service takes a moment to stop what it has sent to the sound server: a
    // quarter of a second when the machine is idle, more when it is busy.
    QFETCH(QString, voice);
    // The service gets 1000 ms to fall silent, the local engines none.
    const int stoppingMs = voice == EngineVoices::Speechd ? 1000 : 0;
    SinkRecorder recorder;
    QVERIFY(recorder.start());
    // Waits for the stopping time plus 700 ms, of which the last 700 ms must be silent.
    QTest::qWait(stoppingMs + 700);
    // Samples to drop from the front: for the service, one second's worth at SampleRate; for the
    // others, zero.
    const qsizetype stopping = qsizetype(SinkRecorder::SampleRate) * stoppingMs / 1000;
    QCOMPARE(SinkRecorder::audibleSamples(recorder.stop().mid(stopping)), 0);
    QCOMPARE(m_log->entries.size(), eventsAtPause);

    m_voice->Resume();
    QVERIFY(waitForEnd(stream));
    // After Resume all twelve words are raised, none lost or repeated over the pause.
    QCOMPARE(wordsOf(stream, twelveWords), twelveWords.split(QLatin1Char(' ')));
}

void TestSpVoice::pauseWhileIdleHoldsQueuedText()
{
    SinkRecorder recorder;
    QVERIFY(recorder.start());
    // Paused before anything is queued, so the new text must not start.
    m_voice->Pause();
    const int stream = m_voice->Speak(QStringLiteral("Held back until resumed."), SVSFlagsAsync);
    QTest::qWait(700);
    QCOMPARE(SinkRecorder::audibleSamples(recorder.stop()), 0);
    // Not even a Start is raised while paused.
    QVERIFY(m_log->entries.isEmpty());

    m_voice->Resume();
    QVERIFY(waitForEnd(stream));
    // After Resume the held text is spoken through: all four words.
    QCOMPARE(wordsOf(stream, QStringLiteral("Held back until resumed.")).size(), 4);
}

void TestSpVoice::skipMovesOnThroughTheQueue_data()
{
    QTest::addColumn<QString>("voice");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("count");
    // Sentences from all the streams, joined in the order the texts were queued.
    QTest::addColumn<QStringList>("heard");  // sentences heard, over all texts
    QTest::addColumn<QList<bool>>("started"); // which texts raised StartStream (and EndStream)

    const QString six = QStringLiteral("First one. Second one. Third one. Fourth one. Fifth one. Sixth one.");
    const QString two = QStringLiteral("Alpha one. Beta one.");
    const QString three = QStringLiteral("Seventh one. Eighth one. Ninth one.");
    // "First one." is raised before Skip runs, so the three sentences skipped are First, Second
    // and Third, and speech goes on at Fourth.
    QTest::newRow("within a text") << EngineVoices::Espeak << QStringList{six} << 3
                                   << QStringList{"First one.", "Fourth one.", "Fifth one.", "Sixth one."}
                                   << QList<bool>{true};
    // Skipping Alpha, Beta and Seventh crosses into the second text, which still starts.
    QTest::newRow("into a queued text") << EngineVoices::Espeak << QStringList{two, three} << 3
                                        << QStringList{"Alpha one.", "Eighth one.", "Ninth one."}
                                        << QList<bool>{true, true};
    // Alpha, Beta and Gamma are skipped; Gamma's text never starts and raises neither Start nor
    // End.
    QTest::newRow("over a whole queued text") << EngineVoices::Espeak << QStringList{two, QStringLiteral("Gamma one."), three} << 3
                                              << QStringList{"Alpha one.", "Seventh one.", "Eighth one.", "Ninth one."}
                                              << QList<bool>{true, false, true};
    // Ten is more than all the sentences left, so the second text never starts; the test still
    // expects Skip to return 10.
    QTest::newRow("past the end") << EngineVoices::Espeak << QStringList{two, three} << 10 << QStringList{"Alpha one."}
                                  << QList<bool>{true, false};
    // The largest int count acts as a stop of everything queued.
    QTest::newRow("stop") << EngineVoices::Espeak << QStringList{two, three} << 2147483647 << QStringList{"Alpha one."}
                          << QList<bool>{true, false};
    // The same skips through Flite, and below through the service.
    QTest::newRow("flite within a text") << EngineVoices::Flite << QStringList{six} << 3
                                         << QStringList{"First one.", "Fourth one.", "Fifth one.", "Sixth one."}
                                         << QList<bool>{true};
    QTest::newRow("flite into a queued text") << EngineVoices::Flite << QStringList{two, three} << 3
                                              << QStringList{"Alpha one.", "Eighth one.", "Ninth one."}
                                              << QList<bool>{true, true};
    QTest::newRow("speechd within a text") << EngineVoices::Speechd << QStringList{six} << 3
                                           << QStringList{"First one.", "Fourth one.", "Fifth one.", "Sixth one."}
                                           << QList<bool>{true};
    QTest::newRow("speechd over a whole queued text")
        << EngineVoices::Speechd << QStringList{two, QStringLiteral("Gamma one."), three} << 3
        << QStringList{"Alpha one.", "Seventh one.", "Eighth one.", "Ninth one."} << QList<bool>{true, false, true};
    QTest::newRow("speechd stop") << EngineVoices::Speechd << QStringList{two, three} << 2147483647
                                  << QStringList{"Alpha one."} << QList<bool>{true, false};
}

void TestSpVoice::skipMovesOnThroughTheQueue()
{
    QVERIFY(useVoiceOfRow());
    QFETCH(QStringList, texts);
    QFETCH(int, count);
    QFETCH(QStringList, heard);
    QFETCH(QList<bool>, started);

    m_voice->setRate(4);
    QList<int> streams;
    for (const QString &text : texts)
        streams << m_voice->Speak(text, SVSFlagsAsync);
    // Skip is called only once the first text's first Sentence event has come.
    QTRY_VERIFY(m_log->has(VoiceEventLog::Sentence, streams.first()));
    const int skipped = m_voice->Skip(QStringLiteral("Sentence"), count);
    // For the stop rows, with counts of 100 and over, the value Skip returns is not checked.
    if (count < 100)
        QCOMPARE(skipped, count);

    // Waits for the last text that should start: {true, false, true} gives index 2.
    const int last = streams[started.lastIndexOf(true)];
    QVERIFY(waitForEnd(last));
    // A short wait so that any late events from skipped texts would reach the log and fail the
    // checks.
    QTest::qWait(300); // nothing more may come
    QStringList sentences;
    for (int i = 0; i < streams.size(); ++i) {
        // Sentences of each stream, cut from its own text.
        sentences += m_log->selected(VoiceEventLog::Sentence, streams[i], texts[i]);
        QCOMPARE(m_log->ofKind(VoiceEventLog::Start, streams[i]).size(), started[i] ? 1 : 0);
        QCOMPARE(m_log->ofKind(VoiceEventLog::End, streams[i]).size(), started[i] ? 1 : 0);
    }
    QCOMPARE(sentences, heard);
}

void TestSpVoice::awkwardTextsStartAndEnd_data()
{
    QTest::addColumn<QString>("text");
    // Texts with no words, or words the engine may not expect, must still start and end.
    QTest::newRow("empty") << QString();
    QTest::newRow("white space") << QStringLiteral(" \n\t\r\n ");
    QTest::newRow("control characters") << QStringLiteral("\x01\x02\x1b\x7f ok \x03");
    QTest::newRow("unpaired surrogates") << (QChar(0xdc00) + QStringLiteral("x ") + QChar(0xd83d));
    QTest::newRow("punctuation only") << QStringLiteral("?!...;;,");
}

void TestSpVoice::awkwardTextsStartAndEnd()
{
    QFETCH(QString, text);
    const int stream = m_voice->Speak(text, SVSFlagsAsync);
    QVERIFY(waitForEnd(stream));
    // Even an empty text gives a Start first and exactly one End.
    QCOMPARE(m_log->entries.first().kind, VoiceEventLog::Start);
    QCOMPARE(m_log->ofKind(VoiceEventLog::End).size(), 1);
    // Any word raised lies wholly inside the text.
    for (const auto &word : m_log->ofKind(VoiceEventLog::Word))
        QVERIFY(word.position >= 0 && word.position + word.length <= text.size());
}

void TestSpVoice::hugeTextStartsAtOnceAndStops_data()
{
    EngineVoices::addRows();
}

void TestSpVoice::hugeTextStartsAtOnceAndStops()
{
    QVERIFY(useVoiceOfRow());
    const QString sentence = QStringLiteral("Ten megabytes of text are read from the start. ");
    // The 47-character sentence repeated 223101 times: 10485747 characters, just under 10 MiB.
    const QString text = sentence.repeated(10 * 1024 * 1024 / sentence.size());
    SinkRecorder recorder;
    QVERIFY(recorder.start());
    const int stream = m_voice->Speak(text, SVSFlagsAsync);
    // The first four words must come within QTRY_VERIFY's default timeout, so speaking cannot wait
    // for the whole text to be read.
    QTRY_VERIFY(m_log->ofKind(VoiceEventLog::Word).size() >= 4);
    QCOMPARE(wordsOf(stream, text).mid(0, 4), QStringList({"Ten", "megabytes", "of", "text"}));
    // Stopping must raise End before the call returns, despite the huge rest of the text.
    m_voice->Skip(QStringLiteral("Sentence"), 2147483647);
    QVERIFY(m_log->has(VoiceEventLog::End, stream));
    QVERIFY(SinkRecorder::audibleSamples(recorder.stop()) > 0);
}

void TestSpVoice::longTextStoppedManyTimesSpeaksAgain_data()
{
    EngineVoices::addRows();
}

// A reader's Speak and Stop, many times over on a long document: what was stopped must
// not hold up the text spoken next.
void TestSpVoice::longTextStoppedManyTimesSpeaksAgain()
{
    QVERIFY(useVoiceOfRow());
    const QString sentence = QStringLiteral("A long document is spoken and stopped over and over again. ");
    // The 59-character sentence repeated 5206 times: 307154 characters, about 300 KiB.
    const QString text = sentence.repeated(300 * 1024 / sentence.size());
    // Twenty rounds, each stopped as soon as its first word is raised.
    for (int round = 0; round < 20; ++round) {
        const int stream = m_voice->Speak(text, SVSFlagsAsync);
        QVERIFY2(QTest::qWaitFor([&] { return m_log->has(VoiceEventLog::Word, stream); }, 10000),
                 qPrintable(QStringLiteral("round %1").arg(round)));
        m_voice->Skip(QStringLiteral("Sentence"), 2147483647);
    }
    SinkRecorder::Hearing hearing;
    qint64 latency = 0;
    // A plain text after all the stops is still heard for more than a second.
    QVERIFY(hear(twelveWords, &hearing, &latency));
    QVERIFY2(hearing.seconds > 1, qPrintable(QStringLiteral("heard %1 s").arg(hearing.seconds)));
}

void TestSpVoice::engineCrashCostsOneText_data()
{
    EngineCrashTexts::addRows();
}

// Rendered into a file, then spoken aloud and stopped, then a plain text heard. Outside
// AddressSanitizer the engine survives the use after free, and speaks the text.
void TestSpVoice::engineCrashCostsOneText()
{
    QFETCH(QString, text);
    // Only the "stack smashing" row must fail every time, while rendering too.
    const bool alwaysCrashes = QByteArrayView(QTest::currentDataTag()) == "stack smashing";
    const QString restarted = QStringLiteral("The speech engine stopped on this text; it has been restarted.");

    QTemporaryDir dir;
    const QString wave = dir.filePath(QStringLiteral("temp.wav"));
    SpFileStream file;
    file.Open(wave);
    m_voice->setAudioOutputStream(&file);
    // errorOf gives the message of what the call throws, empty when it succeeds, as the checks
    // below read it.
    const QString renderError = errorOf([&] { m_voice->Speak(text, SVSFDefault); });
    file.Close();
    m_voice->setAudioOutputStream(nullptr);
    // Rendering either succeeds (not allowed for "stack smashing") or fails with exactly the
    // restart message.
    QVERIFY2(renderError.isEmpty() ? !alwaysCrashes : renderError == restarted, qPrintable(renderError));
    // The file is left only when rendering succeeded.
    QCOMPARE(QFile::exists(wave), renderError.isEmpty());

    // PlaybackFailed carries the message as its first argument.
    QSignalSpy failures(m_voice.get(), &SpVoice::PlaybackFailed);
    const int stream = m_voice->Speak(text, SVSFlagsAsync);
    // A text that crashes the engine may end without a word, so either event ends the wait.
    QVERIFY(QTest::qWaitFor([&] { return m_log->has(VoiceEventLog::Word, stream) || m_log->has(VoiceEventLog::End, stream); },
                            10000));
    m_voice->Skip(QStringLiteral("Sentence"), 2147483647);
    QVERIFY(m_log->has(VoiceEventLog::End, stream));
    QVERIFY(failures.size() <= 1);
    // One failure exactly when no word was raised: the crash cost this text and no more.
    QCOMPARE(failures.size(), m_log->has(VoiceEventLog::Word, stream) ? 0 : 1);
    if (!failures.isEmpty())
        QCOMPARE(failures.first().at(0).toString(), restarted);

    SinkRecorder::Hearing hearing;
    qint64 latency = 0;
    // The plain text after the crash is heard, so the restarted engine speaks again.
    QVERIFY(hear(twelveWords, &hearing, &latency));
    QVERIFY2(hearing.seconds > 1, qPrintable(QStringLiteral("heard %1 s").arg(hearing.seconds)));
}

// Every Stop closes the sink and the next Speak opens it again; nothing of that may wear
// the sound down: the same text sounds and takes the same after many interruptions.
void TestSpVoice::soundsTheSameAfterManyInterruptions()
{
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog.");
    // Kept to put the voice back after the interruptions, which change it.
    const SpObjectTokenPtr voice = m_voice->Voice();
    SinkRecorder::Hearing before;
    qint64 latencyBefore = 0;
    QVERIFY(hear(text, &before, &latencyBefore));
    QVERIFY(before.seconds > 1);

    // Thirty interruptions cycle through all four kinds; the way number is printed on a failure.
    for (int way = 0; way < 30; ++way)
        QVERIFY2(interrupt(way), qPrintable(QStringLiteral("interruption %1").arg(way)));
    // Kind 3 leaves the rate and voice changed, so both go back before the second hearing.
    m_voice->setRate(0);
    m_voice->setVoice(voice);

    SinkRecorder::Hearing after;
    qint64 latencyAfter = 0;
    QVERIFY(hear(text, &after, &latencyAfter));
    const QString figures = QStringLiteral("before: %1 s, RMS %2, HF %3, latency %4 us; after: %5 s, RMS %6, HF %7, latency %8 us")
                                .arg(before.seconds).arg(before.rms).arg(before.highFrequencyShare).arg(latencyBefore)
                                .arg(after.seconds).arg(after.rms).arg(after.highFrequencyShare).arg(latencyAfter);
    // Length within 10%: a 3.0 s hearing before allows 2.7 to 3.3 s after.
    QVERIFY2(std::abs(after.seconds - before.seconds) <= before.seconds * 0.1, qPrintable(figures));
    // Loudness and the high-frequency share each stay within 30% of before.
    QVERIFY2(std::abs(after.rms - before.rms) <= before.rms * 0.3, qPrintable(figures));
    QVERIFY2(std::abs(after.highFrequencyShare - before.highFrequencyShare) <= before.highFrequencyShare * 0.3,
             qPrintable(figures));
    // The buffer latency must not fall below half of what it was before.
    QVERIFY2(latencyAfter >= latencyBefore / 2, qPrintable(figures));
}

// Voices share one synthesis thread, which takes their texts in turn: a stopped voice's
// text may be taken up after the voice is gone, and must not reach it then.
void TestSpVoice::stoppedVoiceCanGoAtOnce()
{
    // Twenty copies of the sentence keep the shared thread busy well past the other voices'
    // lifetimes.
    const QString text = QStringLiteral("This long text keeps the synthesis thread busy for a while. ").repeated(20);
    const int busy = m_voice->Speak(text, SVSFlagsAsync);
    QTRY_VERIFY_WITH_TIMEOUT(m_log->has(VoiceEventLog::Word, busy), 10000);
    for (int round = 0; round < 3; ++round) {
        // Each round's voice queues a text behind the busy one, stops it and is destroyed while
        // the thread is still busy.
        auto other = std::make_unique<SpVoice>();
        other->Speak(QStringLiteral("Queued behind the busy voice."), SVSFlagsAsync);
        other->Skip(QStringLiteral("Sentence"), 2147483647);
        other.reset();
    }
    m_voice->Skip(QStringLiteral("Sentence"), 2147483647);
    // Stopping the first voice raises its End at once.
    QVERIFY(m_log->has(VoiceEventLog::End, busy));

    const int stream = m_voice->Speak(QStringLiteral("The first voice speaks on."), SVSFlagsAsync);
    QVERIFY(waitForEnd(stream));
    // The first voice still speaks all five words of a new text.
    QCOMPARE(wordsOf(stream, QStringLiteral("The first voice speaks on.")).size(), 5);
}

void TestSpVoice::fileOutputThenLoudspeakersAgain_data()
{
    // Rows only for the voices that can render into a file.
    EngineVoices::addRows(EngineVoices::synthesising());
}

void TestSpVoice::fileOutputThenLoudspeakersAgain()
{
    QVERIFY(useVoiceOfRow());
    const QString text = QStringLiteral("The same words go into the file and then out loud again.");
    QTemporaryDir dir;
    const QString wave = dir.filePath(QStringLiteral("temp.wav"));
    SpFileStream file;
    file.Open(wave);
    m_voice->setAudioOutputStream(&file);
    // Without SVSFlagsAsync, rendering has finished by the time Speak returns, so the file can be
    // closed.
    const int rendered = m_voice->Speak(text, SVSFDefault);
    file.Close();
    m_voice->setAudioOutputStream(nullptr);
    // Rendering into a file raises no events.
    QVERIFY(m_log->entries.isEmpty()); // nothing is raised while rendering

    SinkRecorder recorder;
    QVERIFY(recorder.start());
    // The spoken text is also synchronous, so all of it is in the recording when it stops.
    const int spoken = m_voice->Speak(text, SVSFDefault);
    QVERIFY(SinkRecorder::audibleSamples(recorder.stop()) > 0);
    QVERIFY(m_log->has(VoiceEventLog::End, spoken));
    // The rendered stream never raised a Start.
    QVERIFY(!m_log->has(VoiceEventLog::Start, rendered));
    QCOMPARE(wordsOf(spoken, text).size(), 12);

    // The file is as long as the text spoken aloud.
    const QString fileSeconds = soxi(QStringLiteral("-D"), wave);
    QVERIFY(!fileSeconds.isEmpty());
    const double fileMs = fileSeconds.toDouble() * 1000;
    const double aloudMs = m_log->ofKind(VoiceEventLog::End, spoken).first().atMs
                           - m_log->ofKind(VoiceEventLog::Start, spoken).first().atMs;
    // File and spoken stream agree within 10% of the file's length.
    QVERIFY2(std::abs(fileMs - aloudMs) < fileMs * 0.1, qPrintable(QStringLiteral("%1 ms vs %2 ms").arg(fileMs).arg(aloudMs)));
}

// Flite voice files in the user's data folder join the list and speak.
void TestSpVoice::fliteVoiceFilesAreListed()
{
    QTemporaryDir data;
    QVERIFY(QDir(data.path()).mkpath(QStringLiteral("flite")));
    // flite dumps its slt voice into a voice file in the temporary data folder.
    QCOMPARE(QProcess::execute(QStringLiteral("flite"), {QStringLiteral("-voice"), QStringLiteral("slt"), QStringLiteral("-voicedump"),
                                                        data.filePath(QStringLiteral("flite/my_own_voice.flitevox"))}), 0);
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // XDG_DATA_HOME points the helper at the temporary folder, where the new voice file lies.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    helper.setProcessEnvironment(environment);
    const QString wave = data.filePath(QStringLiteral("out.wav"));
    // The helper renders with the new voice to a file and prints its description and each step's
    // result.
    helper.start(QCoreApplication::applicationDirPath() + QStringLiteral("/speechhelper"),
                 {QStringLiteral("voice"), QStringLiteral("flite:my_own_voice"), wave});
    QVERIFY(helper.waitForFinished(60000));
    const QString output = QString::fromUtf8(helper.readAllStandardOutput());
    QVERIFY2(output.startsWith(QLatin1String("Flite my own voice\nRender: done\nClose: done")), qPrintable(output));
    // The rendered file holds more than a second of audio.
    QVERIFY(soxi(QStringLiteral("-D"), wave).toDouble() > 1);
}

void TestSpVoice::serviceVoiceCannotRender_data()
{
    // Only the service's voice.
    EngineVoices::addRows({EngineVoices::Speechd});
}

void TestSpVoice::serviceVoiceCannotRender()
{
    QVERIFY(useVoiceOfRow());
    QTemporaryDir dir;
    const QString wave = dir.filePath(QStringLiteral("temp.wav"));
    SpFileStream file;
    file.Open(wave);
    m_voice->setAudioOutputStream(&file);
    const QString error = errorOf([&] { m_voice->Speak(QStringLiteral("Not into a file."), SVSFDefault); });
    m_voice->setAudioOutputStream(nullptr);
    file.Close();
    // Speak throws this exact message, and the file is never created.
    QCOMPARE(error, QStringLiteral("This voice can only speak aloud; pick an espeak-ng or Flite voice to save to MP3"));
    QVERIFY(!QFileInfo::exists(wave));
}

// Voices of a service that is not running are absent, with no error.
void TestSpVoice::serviceVoicesOnlyWhenTheServiceRuns()
{
    QTemporaryDir dir;
    // Runs the helper's "vendors" command with the given service address and returns all it
    // prints, errors included.
    const auto vendorsWith = [&](const QString &address, int waitMs) {
        QProcess helper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SPEECHD_ADDRESS"), address);
        helper.setProcessEnvironment(environment);
        helper.start(QCoreApplication::applicationDirPath() + QStringLiteral("/speechhelper"),
                     {QStringLiteral("vendors"), QString::number(waitMs)});
        helper.waitForFinished(60000);
        return QString::fromUtf8(helper.readAllStandardOutput() + helper.readAllStandardError());
    };
    // Nothing says the absent service's voices will never come: give them two seconds.
    const QString absent = vendorsWith(QStringLiteral("unix_socket:") + dir.filePath(QStringLiteral("no-service")), 2000);
    // With no service at the address, espeak-ng and Flite are listed and the service is not, and
    // nothing else fails.
    QVERIFY2(absent.contains(QLatin1String("eSpeak NG\nFlite\n")) && !absent.contains(QLatin1String("Speech Dispatcher")),
             qPrintable(absent));
    // With the address the run already uses, the service's voices join the list within 30 seconds.
    const QString running = vendorsWith(qEnvironmentVariable("SPEECHD_ADDRESS"), 30000);
    QVERIFY2(running.contains(QLatin1String("eSpeak NG\nFlite\nSpeech Dispatcher\n")), qPrintable(running));
}

void TestSpVoice::badCallsThrowClearErrors()
{
    // A token whose id is not among the listed voices.
    const auto foreign = std::make_shared<const SpObjectToken>(QStringLiteral("HKEY\\Voices\\Nobody"), QStringLiteral("Nobody"),
                                                               QStringLiteral("Nobody"), QString(), QString(), QString(),
                                                               QString(), QStringLiteral("nobody"));
    SpVoice &voice = *m_voice;
    // Each bad call paired with a piece of text its error must contain.
    const QList<QPair<std::function<void()>, QString>> calls = {
        {[&] { voice.setVoice(foreign); }, QStringLiteral("HKEY\\Voices\\Nobody")},
        {[&] { voice.Skip(QStringLiteral("Word"), 1); }, QStringLiteral("\"Word\"")},
        {[&] { voice.Skip(QStringLiteral("Sentence"), -1); }, QStringLiteral("back")},
        {[&] { voice.setRate(11); }, QStringLiteral("-10 to 10")},
        {[&] { voice.setVolume(-1); }, QStringLiteral("0 to 100")},
        {[&] { voice.Speak(QStringLiteral("x"), 8); }, QStringLiteral("flags 8")},
    };
    // Each call must throw, and its message must name the cause.
    for (const auto &[call, cause] : calls) {
        const QString error = errorOf(call);
        QVERIFY2(error.contains(cause), qPrintable(QStringLiteral("\"%1\" lacks \"%2\"").arg(error, cause)));
    }
    // The voice is still set after the setVoice that failed.
    QVERIFY(m_voice->Voice()); // the failed setVoice kept the voice
}

void TestSpVoice::noAudioDevice()
{
    // A process with no sound server: speaking fails clearly, rendering still works.
    QTemporaryDir dir;
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // PULSE_SERVER points at a path where no sound server listens, so the helper has no audio
    // device.
    environment.insert(QStringLiteral("PULSE_SERVER"), dir.filePath(QStringLiteral("no-server")));
    helper.setProcessEnvironment(environment);
    const QString wave = dir.filePath(QStringLiteral("out.wav"));
    helper.start(QCoreApplication::applicationDirPath() + QStringLiteral("/speechhelper"), {QStringLiteral("no-audio"), wave});
    QVERIFY(helper.waitForFinished(30000));
    const QString output = QString::fromUtf8(helper.readAllStandardOutput());
    // Speaking reports the missing device, while rendering to the file still finishes.
    QVERIFY2(output.contains(QLatin1String("Speak: No audio output device is available")), qPrintable(output));
    QVERIFY2(output.contains(QLatin1String("Render: done\nClose: done")), qPrintable(output));
    // The rendered file holds more than 10000 bytes.
    QVERIFY(QFileInfo(wave).size() > 10000);
}

LECTERN_TEST_MAIN(TestSpVoice, NeedsDisplay | NeedsAudio)

#include "tst_spvoice.moc"
