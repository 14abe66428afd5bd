/*
 * Tests SsmlDocument::parse and looksLikeSsml. parse turns a speech document into the plain text
 * to show plus a SpeechMarkup of replacements, pauses and prosody stretches, all placed by
 * character offsets into that text. looksLikeSsml decides from the start of a file whether it is a
 * speech document. Data rows build a full document with speak() and compare the text and markup
 * exactly, while the refusal tests compare the whole error message captured by errorOf, including
 * its line and column. Canary files check that a DOCTYPE naming an external entity is refused
 * before anything is opened.
 */
#include "canaryfiles.h"
#include "errorof.h"
#include "phonemespan.h"
#include "ssmldocument.h"
#include "testenvironment.h"

#include <QTemporaryDir>
#include <cmath>

// Lets the markup types, and the lists of them, serve as QTest data columns.
Q_DECLARE_METATYPE(SpeechMarkup::Replacement)
Q_DECLARE_METATYPE(SpeechMarkup::Pause)
Q_DECLARE_METATYPE(SpeechMarkup::Prosody)

// A speech document read into its text and how it is to be spoken; XML that is
// malformed or reaches outside is refused, saying where.
class TestSsmlDocument : public QObject
{
    Q_OBJECT

private slots:
    void elementsBecomeTextAndMarkup_data();
    void elementsBecomeTextAndMarkup();
    void prosodyAndEmphasisBecomeStretches_data();
    void prosodyAndEmphasisBecomeStretches();
    void refusedSayingWhere_data();
    void refusedSayingWhere();
    void externalEntitiesAreNeverRead();
    void toldByItsRootElement_data();
    void toldByItsRootElement();
};

namespace {

QByteArray speak(const QByteArray &body)
{
    return "<?xml version=\"1.0\"?>\n<speak version=\"1.1\" xmlns=\"http://www.w3.org/2001/10/synthesis\" xml:lang=\"en-US\">"
           + body + "</speak>\n";
}

using Replacements = QList<SpeechMarkup::Replacement>;
using Pauses = QList<SpeechMarkup::Pause>;

} // namespace

void TestSsmlDocument::elementsBecomeTextAndMarkup_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Replacements>("replacements");
    QTest::addColumn<Pauses>("pauses");
    // A pause is a text offset and a length in milliseconds. In "Wait. Go on." the 2 s break sits
    // at offset 6, where "Go" starts, and the 250 ms break at 9, where "on" starts; the spaces
    // around a break shrink to one.
    QTest::newRow("break by time, apart from the words") << QByteArray("Wait.<break time=\"2s\"/>Go <break time=\"250ms\"/> on.")
                                                         << QStringLiteral("Wait. Go on.") << Replacements() << Pauses{{6, 2000}, {9, 250}};
    // Without a time, x-strong gives 1200 ms and a plain break 500 ms; 9999 s is cut to
    // LongestPauseMs. In "A b c" the offsets are 2 for b, 4 for c, and 5 for the end of the text.
    QTest::newRow("break by strength, and too long") << QByteArray("A<break strength=\"x-strong\"/>b<break/>c<break time=\"9999s\"/>")
                                                     << QStringLiteral("A b c") << Replacements()
                                                     << Pauses{{2, 1200}, {4, 500}, {5, SsmlDocument::LongestPauseMs}};
    // A replacement is a start, an end and the text to speak; the spaces inside the sub are
    // trimmed, so W3C spans 4 to 7.
    QTest::newRow("sub") << QByteArray("The <sub alias=\"World Wide Web Consortium\"> W3C </sub> met.")
                         << QStringLiteral("The W3C met.") << Replacements{{4, 7, QStringLiteral("World Wide Web Consortium")}} << Pauses();
    QTest::newRow("say-as characters and digits")
        << QByteArray("<say-as interpret-as=\"characters\">cat</say-as> <say-as interpret-as=\"digits\">123</say-as>")
        << QStringLiteral("cat 123") << Replacements{{0, 3, QStringLiteral("C, A, T")}, {4, 7, QStringLiteral("1 2 3")}} << Pauses();
    // With dmy, 12/5/2024 means day 12 of month 5, spanning offsets 4 to 13; the cardinal 1234
    // gives no replacement and stays as written.
    QTest::newRow("say-as ordinal, date, telephone, cardinal")
        << QByteArray("<say-as interpret-as=\"ordinal\">22</say-as>, <say-as interpret-as=\"date\" format=\"dmy\">12/5/2024</say-as>,"
                      " <say-as interpret-as=\"telephone\">+1 555-12</say-as>, <say-as interpret-as=\"cardinal\">1234</say-as>")
        << QStringLiteral("22, 12/5/2024, +1 555-12, 1234")
        << Replacements{{0, 2, QStringLiteral("22nd")}, {4, 13, QStringLiteral("May 12th 2024")}, {15, 24, QStringLiteral("plus 1, 5 5 5, 1 2")}}
        << Pauses();
    // 13 cannot be a month under mdy, so no replacement is made.
    QTest::newRow("a date that does not fit its format is read as written")
        << QByteArray("<say-as interpret-as=\"date\" format=\"mdy\">13/40/2024</say-as>") << QStringLiteral("13/40/2024") << Replacements() << Pauses();
    // A phoneme becomes a replacement built by PhonemeSpan::make from the written word and its
    // X-SAMPA, so the IPA ˈpʌmpkɪn is expected as 'pVmpkIn.
    QTest::newRow("phoneme in IPA and X-SAMPA")
        << QByteArray("A <phoneme alphabet=\"ipa\" ph=\"ˈpʌmpkɪn\">tomato</phoneme> or <phoneme alphabet=\"x-sampa\" ph=\"tS\">it</phoneme>")
        << QStringLiteral("A tomato or it")
        << Replacements{{2, 8, PhonemeSpan::make(QStringLiteral("tomato"), QStringLiteral("'pVmpkIn"))},
                        {12, 14, PhonemeSpan::make(QStringLiteral("it"), QStringLiteral("tS"))}}
        << Pauses();
    // Each end of p or s becomes a blank line in the text, while emphasis, mark and prosody add
    // nothing to it.
    QTest::newRow("p and s end sentences")
        << QByteArray("<p><s>One</s><s>two</s></p>\n  <p>three <emphasis>four</emphasis><mark name=\"x\"/> <prosody rate=\"slow\">five</prosody></p>")
        << QStringLiteral("One\n\ntwo\n\nthree four five") << Replacements() << Pauses();
    // Markup inside a sub is ignored: the alias alone covers the whole of "a b".
    QTest::newRow("inside a sub, the sub") << QByteArray("<sub alias=\"x\">a <say-as interpret-as=\"characters\">b</say-as></sub>")
                                           << QStringLiteral("a b") << Replacements{{0, 3, QStringLiteral("x")}} << Pauses();
    // Inside audio the fallback text is kept and desc is dropped; each of the two marks becomes a
    // space, so the text keeps its length.
    QTest::newRow("audio's text, not its description, and marks of the text")
        << QByteArray("<audio src=\"x.wav\">Ding<desc>a bell</desc></audio> \xee\x80\x81\xee\x80\x81tS")
        << QStringLiteral("Ding   tS") << Replacements() << Pauses();
}

void TestSsmlDocument::elementsBecomeTextAndMarkup()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QFETCH(Replacements, replacements);
    QFETCH(Pauses, pauses);
    const SsmlDocument document = SsmlDocument::parse(speak(body));
    QCOMPARE(document.text, text);
    QCOMPARE(document.markup.replacements, replacements);
    QCOMPARE(document.markup.pauses, pauses);
}

using Stretches = QList<SpeechMarkup::Prosody>;

void TestSsmlDocument::prosodyAndEmphasisBecomeStretches_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Stretches>("prosody");
    // As the rows show, a stretch is start, end, rate step, pitch step and volume factor: x-slow
    // gives -6, high gives 3 and soft gives 0.6.
    QTest::newRow("named") << QByteArray("a <prosody rate=\"x-slow\" pitch=\"high\" volume=\"soft\">b</prosody> c")
                           << Stretches{{2, 3, -6, 3, 0.6}};
    // -6 dB becomes the amplitude factor 10^(-6/20), about 0.501; +10% pitch gives 2, and a volume
    // of 50 gives 0.5.
    QTest::newRow("numbers") << QByteArray("<prosody rate=\"300%\" pitch=\"-2st\" volume=\"-6dB\">a</prosody>"
                                           "<prosody rate=\"+0%\" pitch=\"+10%\" volume=\"50\">b</prosody>")
                             << Stretches{{0, 1, 10, -2, std::pow(10.0, -6.0 / 20)}, {1, 2, 0, 2, 0.5}};
    // Text "a b cd": the outer slow gives -3 over "a " (0 to 2), the nested slow adds up to -6
    // over b (2 to 3), and " c" (3 to 5) returns to -3. The pitch 12Hz and the rate fast! cannot
    // be read and count as plain, so d gets no stretch.
    QTest::newRow("nested, and what cannot be read is plain")
        << QByteArray("<prosody rate=\"slow\">a <prosody rate=\"slow\" pitch=\"12Hz\">b</prosody> c</prosody>"
                      "<prosody rate=\"fast!\">d</prosody>")
        << Stretches{{0, 2, -3, 0, 1}, {2, 3, -6, 0, 1}, {3, 5, -3, 0, 1}};
    QTest::newRow("emphasis") << QByteArray("<emphasis>a</emphasis> <emphasis level=\"strong\">b</emphasis>"
                                            " <emphasis level=\"reduced\">c</emphasis>")
                              << Stretches{{0, 1, -1, 0, 1}, {2, 3, -2, 1, 1}, {4, 5, 1, -1, 0.8}};
}

void TestSsmlDocument::prosodyAndEmphasisBecomeStretches()
{
    QFETCH(QByteArray, body);
    QFETCH(Stretches, prosody);
    QCOMPARE(SsmlDocument::parse(speak(body)).markup.prosody, prosody);
}

void TestSsmlDocument::refusedSayingWhere_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("error");
    QTest::newRow("malformed") << speak("<p>open\n</s>") << QStringLiteral("line 3, column 5: Opening and ending tag mismatch.");
    // Columns count characters, not bytes: the start tag <phoneme ph="ʘa"> is 17 characters long,
    // so column 18 follows it even though ʘ takes two bytes in UTF-8.
    QTest::newRow("unmappable IPA")
        << speak("\n<phoneme ph=\"ʘa\">click</phoneme>")
        << QStringLiteral("line 3, column 18: The IPA symbol \"ʘ\" (U+0298) in \"ʘa\" has no espeak-ng phoneme");
    // "<html/>" is 7 characters, so the root is judged at column 8.
    QTest::newRow("not speech") << QByteArray("<html/>") << QStringLiteral("line 1, column 8: this is no speech document: its root element is <html>, not <speak>");
}

void TestSsmlDocument::refusedSayingWhere()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, error);
    QCOMPARE(errorOf([&] { SsmlDocument::parse(xml); }), error);
}

void TestSsmlDocument::externalEntitiesAreNeverRead()
{
    QTemporaryDir dir;
    CanaryFiles canaries(dir.path());
    QVERIFY(canaries.isReady());
    for (const QString &canary : {canaries.file(), canaries.pipe()}) {
        const QByteArray xml = "<!DOCTYPE speak [ <!ENTITY secret SYSTEM \"file://" + canary.toUtf8() + "\"> ]>\n<speak>&secret;</speak>";
        QCOMPARE(errorOf([&] { SsmlDocument::parse(xml); }),
                 QStringLiteral("line 1, column %1: a document type declaration (DOCTYPE) is not allowed here").arg(xml.indexOf('\n') + 1));
        // A document that starts with a DOCTYPE is not taken for speech either.
        QVERIFY(!SsmlDocument::looksLikeSsml(xml));
    }
    QCOMPARE(canaries.opened(), QStringList());
}

void TestSsmlDocument::toldByItsRootElement_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("ssml");
    QTest::newRow("speak") << speak("Hi") << true;
    // A byte order mark, whitespace and a comment before the root are skipped.
    QTest::newRow("with a byte order mark and a comment") << QByteArray("\xEF\xBB\xBF  <!-- hi -->\n<speak>Hi") << true;
    // Only the root element is looked at, so a document that is cut short still counts.
    QTest::newRow("cut short") << QByteArray("<speak><p>Hi th") << true;
    QTest::newRow("web page") << QByteArray("<html><body>Hi</body></html>") << false;
    // Text before the element means the root is not speak.
    QTest::newRow("text about speak") << QByteArray("speak <speak>") << false;
    QTest::newRow("lexicon") << QByteArray("<lexicon/>") << false;
}

void TestSsmlDocument::toldByItsRootElement()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, ssml);
    QCOMPARE(SsmlDocument::looksLikeSsml(head), ssml);
}

LECTERN_TEST_MAIN(TestSsmlDocument, NeedsNothing)
#include "tst_ssmldocument.moc"
