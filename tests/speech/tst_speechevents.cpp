/*
 * Drives the real engine through a synthesis thread and checks the events it hands back against
 * the text that was spoken. synthesise finds a voice in the catalog by its Id and submits a
 * PlaybackStream to the thread. It then drains samples and events until the stream reports its
 * end. Each test slot takes the Word, Sentence or Phoneme events from that result and compares
 * them with expected pieces of text, phone ids, ranges or sample positions. Every data function
 * gives a voice per row, most of them once for each voice that EngineVoices::synthesising lists,
 * so each check runs against each engine.
 */
#include "enginevoices.h"
#include "phoneset.h"
#include "playbackstream.h"
#include "synthesisthread.h"
#include "testenvironment.h"
#include "texttospeechengine.h"
#include "voicecatalog.h"

#include <QThread>

// What the real engine reports, turned into the voice's values: words and sentences
// select the text's own words and sentences, phonemes and visemes carry the expected ids.
class TestSpeechEvents : public QObject
{
    Q_OBJECT

private slots:
    void wordsSelectTheTextsWords_data();
    void wordsSelectTheTextsWords();
    void sentencesCoverTheirText_data();
    void sentencesCoverTheirText();
    void knownWordGivesItsPhones_data();
    void knownWordGivesItsPhones();
    void phonesAndVisemesStayInRange_data();
    void phonesAndVisemesStayInRange();
    void eventsFollowTheAudio_data();
    void eventsFollowTheAudio();

private:
    // Everything one synthesis gave. The stream is kept so a test can still ask it for sentence
    // lengths afterwards, and the events are held in the order take handed them over.
    struct Synthesised
    {
        std::shared_ptr<PlaybackStream> stream;
        QList<SpeechEvent> events;
        // Sum of the counts take returned; eventsFollowTheAudio bounds every event's sample
        // position by it.
        qint64 samples = 0;

        // Keeps the events of one type in their original order, so tests compare sequences, not
        // sets.
        QList<SpeechEvent> ofType(SpeechEvent::Type type) const
        {
            QList<SpeechEvent> matching;
            std::copy_if(events.cbegin(), events.cend(), std::back_inserter(matching),
                         [type](const SpeechEvent &event) { return event.type == type; });
            return matching;
        }
    };
    // Returns only once the whole text is synthesised; by default it uses the Espeak voice at rate
    // 0.
    static Synthesised synthesise(const QString &text, const QString &voice = EngineVoices::Espeak, int rate = 0);
};

TestSpeechEvents::Synthesised TestSpeechEvents::synthesise(const QString &text, const QString &voice, int rate)
{
    // Held in thread until this function returns, so the synthesis thread stays available while
    // the stream is drained below.
    const auto thread = SynthesisThread::acquire();
    const VoiceCatalog &catalog = VoiceCatalog::instance();
    const SpObjectTokens voices = catalog.voices();
    const auto token = std::find_if(voices.cbegin(), voices.cend(),
                                    [&voice](const SpObjectTokenPtr &candidate) { return candidate->Id() == voice; });
    // The rows name only voices the catalog is expected to list; the assertion stops a debug run
    // here otherwise.
    Q_ASSERT(token != voices.cend());
    Synthesised result;
    // The stream gets the engine that serves this token, the text, and settings built from the
    // token's engine identifier and the requested rate.
    result.stream = std::make_shared<PlaybackStream>(*catalog.engineFor(**token), text,
                                                     SynthesisSettings{(*token)->engineIdentifier(), rate});
    // From here the synthesis thread fills the stream, while this thread pulls samples and events
    // out of it.
    thread->submit(result.stream);
    // 8192 samples bounds a single pull, not the total; the loop below repeats until the end.
    QList<qint16> buffer(8192);
    while (!result.stream->atEnd()) {
        // take appends the events that came with these samples to result.events, so events and the
        // running sample count stay in step.
        const qsizetype taken = result.stream->take(buffer.data(), buffer.size(), result.events);
        result.samples += taken;
        // A take of 0 means nothing is ready yet, so the loop sleeps a millisecond instead of
        // spinning on atEnd.
        if (taken == 0)
            QThread::msleep(1);
    }
    QString error;
    // A reported error is only logged and the result is still returned, so the test's own
    // comparisons decide the outcome.
    result.stream->isFinished(&error);
    if (!error.isEmpty())
        qWarning() << error;
    return result;
}

// The English rows repeat once per synthesising voice and are named with the engine in front, such
// as "espeak-ng ascii". The expected words hold no punctuation or spaces, so an event that selects
// "fox." or "1,234 " fails.
void TestSpeechEvents::wordsSelectTheTextsWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("voice");
    QTest::addColumn<QStringList>("words");
    // What every engine speaks: English.
    for (const QString &english : EngineVoices::synthesising()) {
        const QString engine = EngineVoices::engineOf(english) + QLatin1Char(' ');
        QTest::newRow(qPrintable(engine + "ascii")) << QStringLiteral("The quick brown fox.") << english
                                                    << QStringList{"The", "quick", "brown", "fox"};
        QTest::newRow(qPrintable(engine + "lines")) << QStringLiteral("First line\nsecond line\r\n\n third") << english
                                                    << QStringList{"First", "line", "second", "line", "third"};
        QTest::newRow(qPrintable(engine + "leading spaces")) << QStringLiteral("   Hello there") << english
                                                             << QStringList{"Hello", "there"};
        QTest::newRow(qPrintable(engine + "numbers"))
            << QStringLiteral("It costs 1,234 dollars in 2024, or 3.5 each.") << english
            << QStringList{"It", "costs", "1,234", "dollars", "in", "2024", "or", "3.5", "each"};
        QTest::newRow(qPrintable(engine + "abbreviations"))
            << QStringLiteral("Dr. Smith met Mr. Jones, e.g. today; don't.") << english
            << QStringList{"Dr", "Smith", "met", "Mr", "Jones", "e.g", "today", "don't"};
        // Control characters, DEL and U+0085 are expected to separate words just as spaces do.
        QTest::newRow(qPrintable(engine + "control characters"))
            << QStringLiteral("one\x01two\x7f three\u0085four") << english
            << QStringList{"one", "two", "three", "four"};
    }
    // espeak-ng's other languages and scripts.
    QTest::newRow("espeak-ng accented latin") << QStringLiteral("Café naïve résumé.") << EngineVoices::Espeak
                                              << QStringList{"Café", "naïve", "résumé"};
    QTest::newRow("espeak-ng cyrillic") << QStringLiteral("Привет, как дела?") << QStringLiteral("espeak-ng:zle/ru")
                                        << QStringList{"Привет", "как", "дела"};
    // Each CJK character is expected as a word of its own, and the ideographic full stop belongs
    // to none.
    QTest::newRow("espeak-ng cjk") << QStringLiteral("你好世界。很好") << QStringLiteral("espeak-ng:sit/cmn")
                                   << QStringList{"你", "好", "世", "界", "很", "好"};
    // Characters outside the BMP take two UTF-16 units. Because text.mid counts in QString units,
    // the emoji comes back whole only if position and length both count those units.
    QTest::newRow("espeak-ng outside the bmp")
        << QStringLiteral("I \u2764 pizza \U0001F600 today \U0001D400 ok") << EngineVoices::Espeak
        << QStringList{"I", "\u2764", "pizza", "\U0001F600", "today", "\U0001D400", "ok"};
    // Lone surrogates give no word, while a real pair after them still comes back whole.
    QTest::newRow("espeak-ng unpaired surrogates")
        << (QStringLiteral("ab ") + QChar(0xd800) + QStringLiteral(" cd ") + QChar(0xdc00) + QStringLiteral("ef \U0001F600 gh"))
        << EngineVoices::Espeak << QStringList{"ab", "cd", "ef", "\U0001F600", "gh"};
    // Unlike the espeak-ng row above, flite is expected to give no word for the emoji.
    QTest::newRow("flite outside the bmp") << QStringLiteral("Smile \U0001F600 now, friend.") << EngineVoices::Flite
                                           << QStringList{"Smile", "now", "friend"};
}

// Each Word event's position and length are QString offsets into the original text. For "The quick
// brown fox." the second event must be position 4, length 5.
void TestSpeechEvents::wordsSelectTheTextsWords()
{
    QFETCH(QString, text);
    QFETCH(QString, voice);
    QFETCH(QStringList, words);
    QStringList spoken;
    for (const SpeechEvent &word : synthesise(text, voice).ofType(SpeechEvent::Word))
        spoken << text.mid(word.position, word.length);
    QCOMPARE(spoken, words);
}

// Sentences are expected without the white space around them and without a break after a title
// such as "Dr.".
void TestSpeechEvents::sentencesCoverTheirText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("voice");
    QTest::addColumn<QStringList>("sentences");
    for (const QString &english : EngineVoices::synthesising()) {
        const QString engine = EngineVoices::engineOf(english) + QLatin1Char(' ');
        QTest::newRow(qPrintable(engine + "three")) << QStringLiteral("Hello world. How are you? Fine!") << english
                                                    << QStringList{"Hello world.", "How are you?", "Fine!"};
        QTest::newRow(qPrintable(engine + "white space around"))
            << QStringLiteral("  Leading one. \n\nTrailing space.  \n") << english
            << QStringList{"Leading one.", "Trailing space."};
        QTest::newRow(qPrintable(engine + "titles")) << QStringLiteral("Dr. Smith is in. Call Mr. Jones.") << english
                                                     << QStringList{"Dr. Smith is in.", "Call Mr. Jones."};
        QTest::newRow(qPrintable(engine + "outside the bmp"))
            << QStringLiteral("Smile \U0001F600 now. Done \U0001F600.") << english
            << QStringList{"Smile \U0001F600 now.", "Done \U0001F600."};
        QTest::newRow(qPrintable(engine + "no full stop")) << QStringLiteral("just words") << english
                                                           << QStringList{"just words"};
    }
}

void TestSpeechEvents::sentencesCoverTheirText()
{
    QFETCH(QString, text);
    QFETCH(QString, voice);
    QFETCH(QStringList, sentences);
    const Synthesised synthesised = synthesise(text, voice);
    QStringList spoken;
    // A Sentence event carries only its start. The length comes from the stream's sentenceLength
    // for that start, which is why Synthesised keeps the stream.
    for (const SpeechEvent &sentence : synthesised.ofType(SpeechEvent::Sentence))
        spoken << text.mid(sentence.position, synthesised.stream->sentenceLength(sentence.position));
    QCOMPARE(spoken, sentences);
}

void TestSpeechEvents::knownWordGivesItsPhones_data()
{
    // Rows come from EngineVoices::addRows over the synthesising voices; this slot fetches only
    // the voice column.
    EngineVoices::addRows(EngineVoices::synthesising());
}

void TestSpeechEvents::knownWordGivesItsPhones()
{
    QFETCH(QString, voice);
    QList<int> phones;
    // Silence phones are dropped, so pauses the engine puts around the word don't change the
    // expected sequence.
    for (const SpeechEvent &phoneme : synthesise(QStringLiteral("bat"), voice).ofType(SpeechEvent::Phoneme)) {
        if (phoneme.phone != PhoneSet::Silence)
            phones << phoneme.phone;
    }
    QCOMPARE(phones, (QList<int>{17, 11, 41})); // b ae t
}

void TestSpeechEvents::phonesAndVisemesStayInRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("voice");
    const QString english = QStringLiteral("The thick yellow jam is measured, though. Why? Oh, boy!");
    QTest::newRow("espeak-ng english") << english << EngineVoices::Espeak;
    QTest::newRow("espeak-ng french") << QStringLiteral("Bonjour, je suis très heureux de vous voir.")
                                      << QStringLiteral("espeak-ng:roa/fr");
    QTest::newRow("espeak-ng german") << QStringLiteral("Übermäßig schöne Grüße aus München.")
                                      << QStringLiteral("espeak-ng:gmw/de");
    QTest::newRow("espeak-ng russian") << QStringLiteral("Съешь же ещё этих мягких французских булок.")
                                       << QStringLiteral("espeak-ng:zle/ru");
    // The same English text is used for each listed flite voice, and each row's voice Id is
    // "flite:" followed by the name.
    for (const char *flite : {"cmu_us_slt", "cmu_us_rms", "cmu_us_awb", "cmu_us_kal16", "cmu_us_kal"})
        QTest::newRow(qPrintable(QStringLiteral("flite %1").arg(flite))) << english << QStringLiteral("flite:%1").arg(flite);
}

void TestSpeechEvents::phonesAndVisemesStayInRange()
{
    QFETCH(QString, text);
    QFETCH(QString, voice);
    const Synthesised synthesised = synthesise(text, voice);
    const QList<SpeechEvent> phonemes = synthesised.ofType(SpeechEvent::Phoneme);
    // Requiring more than ten phonemes keeps a run that yields almost nothing from passing the
    // loop vacuously.
    QVERIFY(phonemes.size() > 10);
    int spoken = 0;
    for (qsizetype i = 0; i < phonemes.size(); ++i) {
        const SpeechEvent &phoneme = phonemes[i];
        // Phone ids must fall in 1..49; on failure the message shows the offending id.
        QVERIFY2(phoneme.phone >= 1 && phoneme.phone <= 49, qPrintable(QString::number(phoneme.phone)));
        // Each phoneme names the phone of the next Phoneme event, and the last one names Silence.
        QCOMPARE(phoneme.nextPhone, i + 1 < phonemes.size() ? phonemes[i + 1].phone : PhoneSet::Silence);
        QVERIFY(phoneme.duration >= 0);
        const int viseme = PhoneSet::visemeFromPhone(phoneme.phone);
        QVERIFY(viseme >= 0 && viseme <= 21);
        // Viseme 0 must occur exactly when the phone is Silence, so no spoken phone maps to the
        // silent viseme.
        QCOMPARE(viseme == 0, phoneme.phone == PhoneSet::Silence);
        spoken += phoneme.phone != PhoneSet::Silence;
    }
    // Counts only non-silent phones, so a run of pauses alone cannot pass.
    QVERIFY(spoken > 10);
}

void TestSpeechEvents::eventsFollowTheAudio_data()
{
    EngineVoices::addRows(EngineVoices::synthesising());
}

void TestSpeechEvents::eventsFollowTheAudio()
{
    QFETCH(QString, voice);
    const Synthesised synthesised = synthesise(QStringLiteral("One two three. Four five six, seven."), voice);
    qint64 previous = 0;
    // Events other than phonemes must come in order of their sample positions and never lie past
    // the audio taken.
    for (const SpeechEvent &event : synthesised.events) {
        if (event.type == SpeechEvent::Phoneme)
            continue; // a phoneme waits for the next one before it is handed on
        QVERIFY(event.sample >= previous);
        QVERIFY(event.sample <= synthesised.samples);
        previous = event.sample;
    }
    // The last event checked must lie past half the audio, so events don't all bunch at the start.
    // With 100000 samples it must exceed 50000.
    QVERIFY(previous > synthesised.samples / 2);
}

LECTERN_TEST_MAIN(TestSpeechEvents, NeedsNothing)

#include "tst_speechevents.moc"
