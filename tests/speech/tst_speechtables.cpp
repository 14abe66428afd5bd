/*
 * Checks the speech layer's table lookups and text arithmetic against fixed rows, without running
 * an engine. It covers espeak-ng phoneme mnemonics to phone ids, phone ids to visemes, and engine
 * code-point positions to QString offsets. It also covers the text handed to the engine, rate to
 * words per minute, and SpeechText's rules for dotted words and title abbreviations. Each slot's
 * _data function lists inputs with their expected outputs, and the test function makes one call
 * per row and compares.
 */
#include "espeakphonemes.h"
#include "phoneset.h"
#include "speechtext.h"
#include "synthesissettings.h"
#include "testenvironment.h"

// The fixed tables and text arithmetic of the speech layer.
class TestSpeechTables : public QObject
{
    Q_OBJECT

private slots:
    void phoneFromMnemonic_data();
    void phoneFromMnemonic();
    void visemeFromPhone_data();
    void visemeFromPhone();
    void enginePositionToOffset_data();
    void enginePositionToOffset();
    void engineTextKeepsOneCodePointEach_data();
    void engineTextKeepsOneCodePointEach();
    void wordsPerMinute_data();
    void wordsPerMinute();
    void dottedLettersAreOneWord_data();
    void dottedLettersAreOneWord();
    void titleAbbreviations_data();
    void titleAbbreviations();
};

void TestSpeechTables::phoneFromMnemonic_data()
{
    QTest::addColumn<QByteArray>("mnemonic");
    QTest::addColumn<int>("phone");
    // American English, as espeak-ng reports it.
    QTest::newRow("pause") << QByteArray("_") << 7;
    QTest::newRow("long pause") << QByteArray("_:") << 7;
    QTest::newRow("other pause") << QByteArray("_!") << 7;
    QTest::newRow("aa") << QByteArray("A:") << 10;
    QTest::newRow("ae") << QByteArray("a") << 11;
    QTest::newRow("ah") << QByteArray("V") << 12;
    QTest::newRow("ao") << QByteArray("O@") << 13;
    QTest::newRow("ax") << QByteArray("a#") << 15;
    QTest::newRow("ay") << QByteArray("aI3") << 16;
    QTest::newRow("ch") << QByteArray("tS") << 18;
    QTest::newRow("dh") << QByteArray("D") << 20;
    QTest::newRow("er") << QByteArray("3:") << 22;
    QTest::newRow("ih") << QByteArray("i@3") << 27;
    QTest::newRow("jh") << QByteArray("dZ") << 29;
    QTest::newRow("n") << QByteArray("n-") << 33;
    QTest::newRow("ng") << QByteArray("N") << 34;
    QTest::newRow("t") << QByteArray("t#") << 41;
    QTest::newRow("uw") << QByteArray("u:") << 44;
    QTest::newRow("y") << QByteArray("j") << 47;
    QTest::newRow("zh") << QByteArray("Z") << 49;
    // Marks that are not sounds, such as stress and the glottal stop, give 0.
    QTest::newRow("stress mark") << QByteArray(";") << 0;
    QTest::newRow("glottal stop") << QByteArray("?") << 0;
    // Other languages, by their letters.
    QTest::newRow("long e") << QByteArray("e:") << 21;
    QTest::newRow("french nasal") << QByteArray("o~") << 13;
    QTest::newRow("german ts") << QByteArray("ts") << 41;
    QTest::newRow("palatal n") << QByteArray("n^") << 33;
    QTest::newRow("velar fricative") << QByteArray("x") << 26;
    QTest::newRow("front rounded") << QByteArray("y:") << 44;
    // Unknown and empty mnemonics give 0 rather than failing.
    QTest::newRow("no match") << QByteArray("*") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
}

void TestSpeechTables::phoneFromMnemonic()
{
    QFETCH(QByteArray, mnemonic);
    QFETCH(int, phone);
    QCOMPARE(EspeakPhonemes::phoneFromMnemonic(mnemonic), phone);
}

void TestSpeechTables::visemeFromPhone_data()
{
    QTest::addColumn<int>("phone");
    QTest::addColumn<int>("viseme");
    // Ids 0, 50 and -1 lie outside the phone range and must give viseme 0, the same as silence.
    const QList<QPair<int, int>> table = {
        {7, 0}, {1, 0}, {6, 0}, {9, 0}, {10, 2}, {11, 1}, {12, 1}, {13, 3}, {14, 9}, {15, 1}, {16, 11},
        {17, 21}, {18, 16}, {19, 19}, {20, 17}, {21, 4}, {22, 5}, {23, 4}, {24, 18}, {25, 20}, {26, 12},
        {27, 6}, {28, 6}, {29, 16}, {30, 20}, {31, 14}, {32, 21}, {33, 19}, {34, 20}, {35, 8}, {36, 10},
        {37, 21}, {38, 13}, {39, 15}, {40, 16}, {41, 19}, {42, 17}, {43, 4}, {44, 7}, {45, 18}, {46, 7},
        {47, 6}, {48, 15}, {49, 16}, {0, 0}, {50, 0}, {-1, 0},
    };
    // Rows are named by their phone, such as "phone 17".
    for (const auto &[phone, viseme] : table)
        QTest::addRow("phone %d", phone) << phone << viseme;
}

void TestSpeechTables::visemeFromPhone()
{
    QFETCH(int, phone);
    QFETCH(int, viseme);
    QCOMPARE(PhoneSet::visemeFromPhone(phone), viseme);
}

void TestSpeechTables::enginePositionToOffset_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("enginePosition");
    QTest::addColumn<int>("offset");
    // The engine counts code points from 1, while QString counts UTF-16 units from 0. In this
    // text, position 3 (b) is offset 3 because the pair before it takes two units, and position 6
    // (c) is offset 8. Positions past the end clamp to the length 9, and 0 gives 0.
    const QString emoji = QStringLiteral("a\U0001F600b\U0001F600\U0001F600c");
    QTest::newRow("first") << emoji << 1 << 0;
    QTest::newRow("on a pair") << emoji << 2 << 1;
    QTest::newRow("after a pair") << emoji << 3 << 3;
    QTest::newRow("after three pairs") << emoji << 6 << 8;
    QTest::newRow("past the end") << emoji << 50 << 9;
    QTest::newRow("zero") << emoji << 0 << 0;
    // A lone surrogate is one code point of one unit, so position 2 lands on offset 1.
    QTest::newRow("unpaired surrogate counts once") << (QChar(0xd800) + QStringLiteral("xy")) << 2 << 1;
}

void TestSpeechTables::enginePositionToOffset()
{
    QFETCH(QString, text);
    QFETCH(int, enginePosition);
    QFETCH(int, offset);
    QCOMPARE(SpeechText(text).offsetOfEnginePosition(enginePosition), offset);
}

void TestSpeechTables::engineTextKeepsOneCodePointEach_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("engineText");
    QTest::newRow("plain") << QStringLiteral("Hi there.\n") << QStringLiteral("Hi there.\n");
    // Each control character becomes one space, keeping one code point per input code point so
    // engine positions still map back. ESC becomes a space while "[0m" stays, and the tab is kept.
    QTest::newRow("controls") << QStringLiteral("a\x01\x1b[0m\x7f\u0085b\tc") << QStringLiteral("a  [0m  b\tc");
    // NUL becomes a space too, and the test also checks that no NUL byte reaches the UTF-8 output.
    QTest::newRow("nul") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << QStringLiteral("a b");
    // Each lone surrogate becomes one space, while the pair stays whole.
    QTest::newRow("pairs and lone surrogates")
        << (QStringLiteral("\U0001F600x") + QChar(0xdc00) + QChar(0xd800)) << QStringLiteral("\U0001F600x  ");
    QTest::newRow("cjk") << QStringLiteral("你好") << QStringLiteral("你好");
}

void TestSpeechTables::engineTextKeepsOneCodePointEach()
{
    QFETCH(QString, text);
    QFETCH(QString, engineText);
    const QByteArray utf8 = SpeechText(text).engineText();
    QCOMPARE(QString::fromUtf8(utf8), engineText);
    QVERIFY(!utf8.contains('\0'));
}

void TestSpeechTables::wordsPerMinute_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("wordsPerMinute");
    // The expected values follow 175 times 3 to the power rate/10. Rate -10 gives 175/3 ≈ 58.3,
    // rate 5 gives 175·√3 ≈ 303.1, and rate 10 gives 525.
    QTest::newRow("slowest") << -10 << 175.0 / 3;
    QTest::newRow("normal") << 0 << 175.0;
    QTest::newRow("half way") << 5 << 175.0 * std::sqrt(3.0);
    QTest::newRow("fastest") << 10 << 525.0;
}

void TestSpeechTables::wordsPerMinute()
{
    QFETCH(int, rate);
    QFETCH(double, wordsPerMinute);
    // qFuzzyCompare compares relatively, so the irrational values above need no exact match.
    QVERIFY(qFuzzyCompare(SynthesisSettings::wordsPerMinute(rate), wordsPerMinute));
}

void TestSpeechTables::dottedLettersAreOneWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("offsets"); // asked in this order, as the engine goes
    QTest::addColumn<QStringList>("words");

    // A run of letters joined by dots is one word from any offset inside it, minus its final dot.
    // Offsets 4 and 6 of "say e.g. this" both give "e.g".
    QTest::newRow("abbreviation") << QStringLiteral("say e.g. this") << QList<int>{0, 4, 6, 9}
                                  << QStringList{"say", "e.g", "e.g", "this"};
    QTest::newRow("initials") << QStringLiteral("U.S.A. is big") << QList<int>{0, 2, 7}
                              << QStringList{"U.S.A", "U.S.A", "is"};
    QTest::newRow("two runs") << QStringLiteral("a.b c.d") << QList<int>{0, 2, 4, 6}
                              << QStringList{"a.b", "a.b", "c.d", "c.d"};
    // The run is 12000 characters long. Every offset, even 11996 near its end, must give the whole
    // run less its final dot.
    const QString run = QStringLiteral("ab.cd.").repeated(2000);
    QTest::newRow("one long run") << run << QList<int>{0, 3, 6000, 11996}
                                  << QStringList{run.chopped(1), run.chopped(1), run.chopped(1), run.chopped(1)};
}

void TestSpeechTables::dottedLettersAreOneWord()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, offsets);
    QFETCH(QStringList, words);
    const SpeechText speech(text);
    QStringList found;
    for (const int offset : offsets) {
        const SpeechText::Range word = speech.wordAt(offset, {});
        found << text.mid(word.start, word.length());
    }
    QCOMPARE(found, words);
}

// Each row asks whether the word after the last space follows a title abbreviation. "Hydr." ends
// in "dr." but is no title, and neither is a dotted run ending in "dr.".
void TestSpeechTables::titleAbbreviations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("title");
    QTest::newRow("doctor") << QStringLiteral("Dr. Smith") << true;
    QTest::newRow("professor") << QStringLiteral("ask prof.  Jones") << true;
    QTest::newRow("e.g.") << QStringLiteral("fruit, e.g. Apples") << true;
    QTest::newRow("sentence end") << QStringLiteral("I went home. Then") << false;
    QTest::newRow("ending like a title") << QStringLiteral("Hydr. Then") << false;
    QTest::newRow("title inside a run") << QStringLiteral("x.y.dr. Then") << false;
    QTest::newRow("long run") << (QStringLiteral("ab.cd.").repeated(2000) + QStringLiteral(" Then")) << false;
    QTest::newRow("no dot") << QStringLiteral("Dr Then") << false;
}

void TestSpeechTables::titleAbbreviations()
{
    QFETCH(QString, text);
    QFETCH(bool, title);
    // lastIndexOf plus 1 is the start of the last word; for "Dr. Smith" that is 4.
    QCOMPARE(SpeechText(text).followsTitleAbbreviation(int(text.lastIndexOf(QLatin1Char(' ')) + 1)), title);
}

LECTERN_TEST_MAIN(TestSpeechTables, NeedsNothing)

#include "tst_speechtables.moc"
