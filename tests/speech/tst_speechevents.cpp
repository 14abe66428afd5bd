#include "phoneset.h"
#include "playbackstream.h"
#include "synthesisthread.h"
#include "testenvironment.h"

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
    void knownWordGivesItsPhones();
    void phonesAndVisemesStayInRange_data();
    void phonesAndVisemesStayInRange();
    void eventsFollowTheAudio();

private:
    struct Synthesised
    {
        std::shared_ptr<PlaybackStream> stream;
        QList<SpeechEvent> events;
        qint64 samples = 0;

        QList<SpeechEvent> ofType(SpeechEvent::Type type) const
        {
            QList<SpeechEvent> matching;
            std::copy_if(events.cbegin(), events.cend(), std::back_inserter(matching),
                         [type](const SpeechEvent &event) { return event.type == type; });
            return matching;
        }
    };
    static Synthesised synthesise(const QString &text, const QByteArray &voice = "gmw/en-US", int rate = 0);
};

TestSpeechEvents::Synthesised TestSpeechEvents::synthesise(const QString &text, const QByteArray &voice, int rate)
{
    const auto thread = SynthesisThread::acquire();
    Synthesised result;
    result.stream = std::make_shared<PlaybackStream>(text, SynthesisJob::Settings{voice, rate});
    thread->submit(result.stream);
    QList<qint16> buffer(8192);
    while (!result.stream->atEnd()) {
        const qsizetype taken = result.stream->take(buffer.data(), buffer.size(), result.events);
        result.samples += taken;
        if (taken == 0)
            QThread::msleep(1);
    }
    QString error;
    result.stream->isFinished(&error);
    if (!error.isEmpty())
        qWarning() << error;
    return result;
}

void TestSpeechEvents::wordsSelectTheTextsWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("voice");
    QTest::addColumn<QStringList>("words");
    const QByteArray english("gmw/en-US");
    QTest::newRow("ascii") << QStringLiteral("The quick brown fox.") << english
                           << QStringList{"The", "quick", "brown", "fox"};
    QTest::newRow("accented latin") << QStringLiteral("Café naïve résumé.") << english
                                    << QStringList{"Café", "naïve", "résumé"};
    QTest::newRow("cyrillic") << QStringLiteral("Привет, как дела?") << QByteArray("zle/ru")
                              << QStringList{"Привет", "как", "дела"};
    QTest::newRow("cjk") << QStringLiteral("你好世界。很好") << QByteArray("sit/cmn")
                         << QStringList{"你", "好", "世", "界", "很", "好"};
    QTest::newRow("outside the bmp") << QStringLiteral("I \u2764 pizza \U0001F600 today \U0001D400 ok") << english
                                     << QStringList{"I", "\u2764", "pizza", "\U0001F600", "today", "\U0001D400", "ok"};
    QTest::newRow("lines") << QStringLiteral("First line\nsecond line\r\n\n third") << english
                           << QStringList{"First", "line", "second", "line", "third"};
    QTest::newRow("leading spaces") << QStringLiteral("   Hello there") << english << QStringList{"Hello", "there"};
    QTest::newRow("numbers") << QStringLiteral("It costs 1,234 dollars in 2024, or 3.5 each.") << english
                             << QStringList{"It", "costs", "1,234", "dollars", "in", "2024", "or", "3.5", "each"};
    QTest::newRow("abbreviations") << QStringLiteral("Dr. Smith met Mr. Jones, e.g. today; don't.") << english
                                   << QStringList{"Dr", "Smith", "met", "Mr", "Jones", "e.g", "today", "don't"};
    QTest::newRow("control characters") << QStringLiteral("one\x01two\x7f three\u0085four") << english
                                        << QStringList{"one", "two", "three", "four"};
    QTest::newRow("unpaired surrogates") << (QStringLiteral("ab ") + QChar(0xd800) + QStringLiteral(" cd ")
                                             + QChar(0xdc00) + QStringLiteral("ef \U0001F600 gh"))
                                         << english << QStringList{"ab", "cd", "ef", "\U0001F600", "gh"};
}

void TestSpeechEvents::wordsSelectTheTextsWords()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, voice);
    QFETCH(QStringList, words);
    QStringList spoken;
    for (const SpeechEvent &word : synthesise(text, voice).ofType(SpeechEvent::Word))
        spoken << text.mid(word.position, word.length);
    QCOMPARE(spoken, words);
}

void TestSpeechEvents::sentencesCoverTheirText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sentences");
    QTest::newRow("three") << QStringLiteral("Hello world. How are you? Fine!")
                           << QStringList{"Hello world.", "How are you?", "Fine!"};
    QTest::newRow("white space around") << QStringLiteral("  Leading one. \n\nTrailing space.  \n")
                                        << QStringList{"Leading one.", "Trailing space."};
    QTest::newRow("titles") << QStringLiteral("Dr. Smith is in. Call Mr. Jones.")
                            << QStringList{"Dr. Smith is in.", "Call Mr. Jones."};
    QTest::newRow("outside the bmp") << QStringLiteral("Smile \U0001F600 now. Done \U0001F600.")
                                     << QStringList{"Smile \U0001F600 now.", "Done \U0001F600."};
    QTest::newRow("no full stop") << QStringLiteral("just words") << QStringList{"just words"};
}

void TestSpeechEvents::sentencesCoverTheirText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, sentences);
    const Synthesised synthesised = synthesise(text);
    QStringList spoken;
    for (const SpeechEvent &sentence : synthesised.ofType(SpeechEvent::Sentence))
        spoken << text.mid(sentence.position, synthesised.stream->sentenceLength(sentence.position));
    QCOMPARE(spoken, sentences);
}

void TestSpeechEvents::knownWordGivesItsPhones()
{
    QList<int> phones;
    for (const SpeechEvent &phoneme : synthesise(QStringLiteral("bat")).ofType(SpeechEvent::Phoneme)) {
        if (phoneme.phone != PhoneSet::Silence)
            phones << phoneme.phone;
    }
    QCOMPARE(phones, (QList<int>{17, 11, 41})); // b ae t
}

void TestSpeechEvents::phonesAndVisemesStayInRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("voice");
    QTest::newRow("english") << QStringLiteral("The thick yellow jam is measured, though. Why? Oh, boy!")
                             << QByteArray("gmw/en-US");
    QTest::newRow("french") << QStringLiteral("Bonjour, je suis très heureux de vous voir.") << QByteArray("roa/fr");
    QTest::newRow("german") << QStringLiteral("Übermäßig schöne Grüße aus München.") << QByteArray("gmw/de");
    QTest::newRow("russian") << QStringLiteral("Съешь же ещё этих мягких французских булок.") << QByteArray("zle/ru");
}

void TestSpeechEvents::phonesAndVisemesStayInRange()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, voice);
    const Synthesised synthesised = synthesise(text, voice);
    const QList<SpeechEvent> phonemes = synthesised.ofType(SpeechEvent::Phoneme);
    QVERIFY(phonemes.size() > 10);
    int spoken = 0;
    for (qsizetype i = 0; i < phonemes.size(); ++i) {
        const SpeechEvent &phoneme = phonemes[i];
        QVERIFY2(phoneme.phone >= 1 && phoneme.phone <= 49, qPrintable(QString::number(phoneme.phone)));
        QCOMPARE(phoneme.nextPhone, i + 1 < phonemes.size() ? phonemes[i + 1].phone : PhoneSet::Silence);
        QVERIFY(phoneme.duration >= 0);
        const int viseme = PhoneSet::visemeFromPhone(phoneme.phone);
        QVERIFY(viseme >= 0 && viseme <= 21);
        QCOMPARE(viseme == 0, phoneme.phone == PhoneSet::Silence);
        spoken += phoneme.phone != PhoneSet::Silence;
    }
    QVERIFY(spoken > 10);
}

void TestSpeechEvents::eventsFollowTheAudio()
{
    const Synthesised synthesised = synthesise(QStringLiteral("One two three. Four five six, seven."));
    qint64 previous = 0;
    for (const SpeechEvent &event : synthesised.events) {
        if (event.type == SpeechEvent::Phoneme)
            continue; // a phoneme waits for the next one before it is handed on
        QVERIFY(event.sample >= previous);
        QVERIFY(event.sample <= synthesised.samples);
        previous = event.sample;
    }
    QVERIFY(previous > synthesised.samples / 2);
}

LECTERN_TEST_MAIN(TestSpeechEvents, NeedsNothing)

#include "tst_speechevents.moc"
