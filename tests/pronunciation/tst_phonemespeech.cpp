#include "audiorenderer.h"
#include "enginevoices.h"
#include "phoneset.h"
#include "speechevent.h"
#include "ssmldocument.h"
#include "substitutedoutput.h"
#include "testenvironment.h"
#include "textsubstitution.h"

// What the real voices say for the pronunciation list's entries: an alias is heard in
// place of the word, an IPA pronunciation through espeak-ng's phoneme input, and a voice
// without phoneme input reads the word as written. The words the voice reports stay the
// words as written. Brackets and marks of the text itself never open the phoneme input.
class TestPhonemeSpeech : public QObject
{
    Q_OBJECT

private slots:
    void entriesChangeWhatIsHeardNotTheWordsShown();
    void voicesWithoutPhonemeInputReadTheWordAsWritten();
    void speechDocumentMarkupIsHeard();
    void theTextsOwnBracketsAndMarksAreNoPhonemes_data();
    void theTextsOwnBracketsAndMarksAreNoPhonemes();
};

namespace {

struct Heard
{
    QStringList phones;
    QStringList words;
    double seconds = 0;
};

// The phones and the words as written, from the voice's events.
class Listener : public SynthesisOutput
{
public:
    Listener(const QString &text, int rate)
        : m_text(text)
        , m_rate(rate)
    {
    }

    bool deliver(const qint16 *, qsizetype count, QList<SpeechEvent> &events) override
    {
        for (const SpeechEvent &event : std::as_const(events)) {
            if (event.type == SpeechEvent::Phoneme && event.phone != 7)
                heard.phones.append(PhoneSet::phoneName(event.phone));
            else if (event.type == SpeechEvent::Word)
                heard.words.append(m_text.mid(event.position, event.length));
        }
        m_samples += count;
        heard.seconds = double(m_samples) / m_rate;
        return true;
    }

    Heard heard;

private:
    QString m_text;
    int m_rate;
    qint64 m_samples = 0;
};

Heard hear(const QString &voice, const QString &text, const QList<PronunciationEntry> &entries = {},
           const QList<SpeechMarkup::Replacement> &markup = {})
{
    const AudioRenderer renderer(AudioRenderer::findVoice(voice), 0, 100);
    const TextSubstitution spoken(text, entries, false, {}, markup);
    Listener listener(text, renderer.sampleRate());
    SubstitutedOutput written(listener, spoken);
    renderer.render(spoken.spokenText(), written);
    return listener.heard;
}

PronunciationEntry phonemes(const QString &word, const QString &ipa)
{
    PronunciationEntry entry{word, ipa};
    entry.isPhonemes = true;
    return entry;
}

const QString Text = QStringLiteral("The W3C has a tomato.");
const QStringList WrittenWords{"The", "W3C", "has", "a", "tomato"};

} // namespace

void TestPhonemeSpeech::entriesChangeWhatIsHeardNotTheWordsShown()
{
    const Heard plain = hear(EngineVoices::Espeak, Text);
    QCOMPARE(plain.words, WrittenWords);
    QVERIFY2(!plain.phones.contains(QStringLiteral("p")), qPrintable(plain.phones.join(' ')));

    const Heard pumpkin = hear(EngineVoices::Espeak, Text, {phonemes(QStringLiteral("tomato"), QStringLiteral("ˈpʌmpkɪn"))});
    QCOMPARE(pumpkin.words, WrittenWords);
    // p ah m p k ih n, where "tomato" was.
    QVERIFY2(pumpkin.phones.join(' ').endsWith(QStringLiteral("p ah m p k ih n")), qPrintable(pumpkin.phones.join(' ')));

    const Heard consortium =
        hear(EngineVoices::Espeak, Text, {{QStringLiteral("W3C"), QStringLiteral("World Wide Web Consortium")}});
    QCOMPARE(consortium.words, (QStringList{"The", "W3C", "W3C", "W3C", "W3C", "has", "a", "tomato"}));
    qInfo("%.2f s as written, %.2f s with the alias", plain.seconds, consortium.seconds);
    QVERIFY(consortium.seconds > plain.seconds + 0.5);
}

void TestPhonemeSpeech::voicesWithoutPhonemeInputReadTheWordAsWritten()
{
    const Heard plain = hear(EngineVoices::Flite, Text);
    const Heard withEntry = hear(EngineVoices::Flite, Text, {phonemes(QStringLiteral("tomato"), QStringLiteral("ˈpʌmpkɪn"))});
    QVERIFY(!plain.phones.isEmpty());
    QCOMPARE(withEntry.phones, plain.phones);
    QCOMPARE(withEntry.words, WrittenWords);
}

// say-as characters spells, sub says its alias and phoneme its phonemes; the words
// reported are those written.
void TestPhonemeSpeech::speechDocumentMarkupIsHeard()
{
    const SsmlDocument plain = SsmlDocument::parse("<speak>A cat met the W3C at noon.</speak>");
    const SsmlDocument marked = SsmlDocument::parse(
        "<speak>A <say-as interpret-as=\"characters\">cat</say-as> met the <sub alias=\"Royal Navy\">W3C</sub> at "
        "<phoneme alphabet=\"x-sampa\" ph='\"pVmpkIn'>noon</phoneme>.</speak>");
    QCOMPARE(marked.text, plain.text);
    const Heard asWritten = hear(EngineVoices::Espeak, plain.text);
    const Heard heard = hear(EngineVoices::Espeak, marked.text, {}, marked.markup.replacements);
    const QString phones = heard.phones.join(QLatin1Char(' '));
    QVERIFY2(!asWritten.phones.join(QLatin1Char(' ')).contains(QStringLiteral("r oy")), qPrintable(asWritten.phones.join(' ')));
    // C A T: "see ay tee", the A a letter, not the article; Royal Navy; pumpkin.
    QVERIFY2(phones.contains(QStringLiteral("s iy ey t iy")), qPrintable(phones));
    QVERIFY2(phones.contains(QStringLiteral("r oy")), qPrintable(phones));
    QVERIFY2(phones.endsWith(QStringLiteral("p ah m p k ih n")), qPrintable(phones));
    QCOMPARE(QSet<QString>(heard.words.cbegin(), heard.words.cend()),
             (QSet<QString>{"A", "cat", "met", "the", "W3C", "at", "noon"}));
    QCOMPARE(heard.words.first(), QStringLiteral("A"));
    QCOMPARE(heard.words.last(), QStringLiteral("noon"));
}

void TestPhonemeSpeech::theTextsOwnBracketsAndMarksAreNoPhonemes_data()
{
    QTest::addColumn<QString>("text");
    // As phonemes, tS is "ch"; as text, letters.
    QTest::newRow("brackets") << QStringLiteral("Say [[tS]] now.");
    QTest::newRow("three brackets") << QStringLiteral("Say [[[tS]]] now.");
    QTest::newRow("marks") << QStringLiteral("Say \uE000x\uE001\uE001tS\uE002\uE002 now.");
    QTest::newRow("bracket then marks") << QStringLiteral("Say [\uE001\uE001tS\uE002\uE002 now.");
}

void TestPhonemeSpeech::theTextsOwnBracketsAndMarksAreNoPhonemes()
{
    QFETCH(QString, text);
    const Heard heard = hear(EngineVoices::Espeak, text, {{QStringLiteral("now"), QStringLiteral("then")}});
    QVERIFY2(!heard.phones.contains(QStringLiteral("ch")), qPrintable(heard.phones.join(' ')));
    QVERIFY2(heard.phones.contains(QStringLiteral("dh")), qPrintable(heard.phones.join(' ')));
}

LECTERN_TEST_MAIN(TestPhonemeSpeech, NeedsNothing)
#include "tst_phonemespeech.moc"
