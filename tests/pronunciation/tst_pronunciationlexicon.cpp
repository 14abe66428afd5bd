/*
 * Tests writing and reading the pronunciation list as PLS lexicon files through
 * PronunciationList::write and read. Exported entries are read back and compared whole, in order.
 * write returns each entry it could not store, named with a reason. read returns the entries
 * together with problems, each giving the line of a lexeme it could not use. Malformed or foreign
 * XML, too deep a nesting and any DOCTYPE make read fail with a message, captured by errorOf, that
 * names the file and the position, and canary files show that no external entity is opened. All
 * files live in one temporary directory.
 */
#include "canaryfiles.h"
#include "errorof.h"
#include "pronunciationlist.h"
#include "testenvironment.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>

// Lets PronunciationEntry serve as a QTest data column in whatALexiconCannotHoldIsLeftOutAndNamed.
Q_DECLARE_METATYPE(PronunciationEntry)

// The pronunciation list as a W3C pronunciation lexicon: what is exported imports as it
// was; lexicons written elsewhere (X-SAMPA, several graphemes, preferred pronunciations)
// import; XML that is malformed or reaches outside is refused, saying where.
class TestPronunciationLexicon : public QObject
{
    Q_OBJECT

private slots:
    void exportThenImportKeepsEveryEntry();
    void whatALexiconCannotHoldIsLeftOutAndNamed_data();
    void whatALexiconCannotHoldIsLeftOutAndNamed();
    void lexiconsWrittenElsewhereImport();
    void unusableLexemesAreNamedByLine_data();
    void unusableLexemesAreNamedByLine();
    void malformedXmlIsRefusedSayingWhere_data();
    void malformedXmlIsRefusedSayingWhere();
    void externalEntitiesAreNeverRead();

private:
    // Writes content to lexicon.pls in the temporary directory and returns its path, or an empty
    // string when writeFile fails; every call overwrites the previous lexicon.
    QString write(const QByteArray &content);

    QTemporaryDir m_dir;
};

namespace {

QByteArray lexicon(const QByteArray &lexemes, const QByteArray &alphabet = "ipa")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<lexicon version=\"1.0\" xmlns=\"http://www.w3.org/2005/01/pronunciation-lexicon\" alphabet=\""
           + alphabet + "\" xml:lang=\"en-US\">\n" + lexemes + "</lexicon>\n";
}

// Setting isPhonemes marks the second field as an IPA pronunciation; without it, as in {word,
// text}, the text is an alias.
PronunciationEntry phonemes(const QString &word, const QString &ipa)
{
    PronunciationEntry entry{word, ipa};
    entry.isPhonemes = true;
    return entry;
}

} // namespace

QString TestPronunciationLexicon::write(const QByteArray &content)
{
    const QString fileName = m_dir.filePath(QStringLiteral("lexicon.pls"));
    return writeFile(fileName, content) ? fileName : QString();
}

void TestPronunciationLexicon::exportThenImportKeepsEveryEntry()
{
    // Covers an alias, two IPA pronunciations with non-ASCII graphemes and phones, and a word and
    // alias with XML special characters, which must be escaped when written and restored when
    // read.
    const QList<PronunciationEntry> entries{
        {QStringLiteral("W3C"), QStringLiteral("World Wide Web Consortium")},
        phonemes(QStringLiteral("tomato"), QStringLiteral("təˈmɑːtoʊ")),
        phonemes(QStringLiteral("Straße"), QStringLiteral("ˈʃtʁaːsə")),
        {QStringLiteral("<b> & \"c\""), QStringLiteral("markup & more")},
    };
    const QString fileName = m_dir.filePath(QStringLiteral("exported.pls"));
    QStringList leftOut;
    // Any error from write would show up as errorOf's message; otherwise write returns what it
    // left out, and both must be empty here.
    QCOMPARE(errorOf([&] { leftOut = PronunciationList::write(fileName, entries); }), QString());
    QCOMPARE(leftOut, QStringList());
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The IPA is stored as plain UTF-8 text in the phoneme element, neither escaped nor converted
    // to another alphabet.
    QVERIFY(file.readAll().contains("<phoneme>təˈmɑːtoʊ</phoneme>"));
    const PronunciationList::Imported imported = PronunciationList::read(fileName);
    QCOMPARE(imported.problems, QStringList());
    QCOMPARE(imported.entries, entries);
}

void TestPronunciationLexicon::whatALexiconCannotHoldIsLeftOutAndNamed_data()
{
    QTest::addColumn<PronunciationEntry>("entry");
    QTest::addColumn<QString>("leftOut");
    // As the rows show, a third field of true gives the regular-expression reason, a fourth field
    // of false gives the inside-longer-words reason, and a fifth field of true gives the case
    // reason.
    QTest::newRow("regular expression") << PronunciationEntry{QStringLiteral("(\\d+)km"), QStringLiteral("\\1 kilometres"), true}
                                        << QStringLiteral("(\\d+)km: a regular expression");
    QTest::newRow("inside longer words") << PronunciationEntry{QStringLiteral("ph"), QStringLiteral("f"), false, false}
                                         << QStringLiteral("ph: also inside longer words");
    QTest::newRow("its case only") << PronunciationEntry{QStringLiteral("US"), QStringLiteral("United States"), false, true, true}
                                   << QStringLiteral("US: in its case only");
}

// A lexicon holds whole words, in any case: an entry it would change is left out and
// named with the reason, never written to say something else after import.
void TestPronunciationLexicon::whatALexiconCannotHoldIsLeftOutAndNamed()
{
    QFETCH(PronunciationEntry, entry);
    QFETCH(QString, leftOut);
    // GP is an ordinary alias that a lexicon can hold, so the file is still written and read back
    // with exactly that entry.
    const QList<PronunciationEntry> entries{entry, {QStringLiteral("GP"), QStringLiteral("general practitioner")}};
    const QString fileName = m_dir.filePath(QStringLiteral("some.pls"));
    // Each left-out entry gives one line: the word, a colon, then the reason.
    QCOMPARE(PronunciationList::write(fileName, entries), QStringList{leftOut});
    // mid(1) drops the left-out first entry, so only GP is expected back.
    QCOMPARE(PronunciationList::read(fileName).entries, entries.mid(1));
}

void TestPronunciationLexicon::lexiconsWrittenElsewhereImport()
{
    // The file starts with a UTF-8 byte order mark and has x-sampa as its default alphabet. read
    // must skip the mark, ignore meta and example, make one entry for each grapheme of a lexeme,
    // trim the whitespace around "St.", take the alias with prefer="true" over the first one, and
    // follow the phoneme's own alphabet="ipa" over the default.
    const QString fileName = write("\xEF\xBB\xBF" + lexicon(
        "  <meta name=\"author\" content=\"someone\"/>\n"
        "  <lexeme>\n"
        "    <grapheme>colour</grapheme>\n"
        "    <grapheme>color</grapheme>\n"
        "    <phoneme>\"kVl@`</phoneme>\n"
        "    <example>What colour is it?</example>\n"
        "  </lexeme>\n"
        "  <lexeme>\n"
        "    <grapheme>\n      St.\n    </grapheme>\n"
        "    <alias>Saint</alias>\n"
        "    <alias prefer=\"true\">Street</alias>\n"
        "  </lexeme>\n"
        "  <lexeme><grapheme>Ich</grapheme><phoneme alphabet=\"ipa\">ɪç</phoneme></lexeme>\n",
        "x-sampa"));
    const PronunciationList::Imported imported = PronunciationList::read(fileName);
    QCOMPARE(imported.problems, QStringList());
    // X-SAMPA is converted to IPA on import, so colour and color share one IPA string.
    const QList<PronunciationEntry> expected{
        phonemes(QStringLiteral("colour"), QStringLiteral("ˈkʌlɚ")), phonemes(QStringLiteral("color"), QStringLiteral("ˈkʌlɚ")),
        {QStringLiteral("St."), QStringLiteral("Street")}, phonemes(QStringLiteral("Ich"), QStringLiteral("ɪç"))};
    QCOMPARE(imported.entries, expected);
}

void TestPronunciationLexicon::unusableLexemesAreNamedByLine_data()
{
    QTest::addColumn<QByteArray>("lexemes");
    QTest::addColumn<QByteArray>("alphabet");
    QTest::addColumn<QString>("problem");
    QTest::newRow("IPA symbol without a phoneme")
        << QByteArray("<lexeme><grapheme>ok</grapheme><alias>fine</alias></lexeme>\n"
                      "<lexeme><grapheme>click</grapheme><phoneme>ʘa</phoneme></lexeme>\n")
        << QByteArray("ipa") << QStringLiteral("Line 4: The IPA symbol \"ʘ\" (U+0298) in \"ʘa\" has no espeak-ng phoneme.");
    QTest::newRow("unknown X-SAMPA symbol")
        << QByteArray("<lexeme><grapheme>ok</grapheme><alias>fine</alias></lexeme>\n"
                      "<lexeme><grapheme>odd</grapheme><phoneme>a}</phoneme></lexeme>\n")
        << QByteArray("x-sampa") << QStringLiteral("Line 4: The X-SAMPA symbol \"}\" (U+007D) in \"a}\" is not known");
    QTest::newRow("unknown alphabet")
        << QByteArray("<lexeme><grapheme>ok</grapheme><alias>fine</alias></lexeme>\n"
                      "<lexeme><grapheme>odd</grapheme><phoneme alphabet=\"x-klingon\">a</phoneme></lexeme>\n")
        << QByteArray("ipa") << QStringLiteral("Line 4: the alphabet \"x-klingon\" is not known (use ipa or x-sampa)");
    QTest::newRow("no pronunciation")
        << QByteArray("<lexeme><grapheme>ok</grapheme><alias>fine</alias></lexeme>\n<lexeme><grapheme>bare</grapheme></lexeme>\n")
        << QByteArray("ipa") << QStringLiteral("Line 4: the lexeme has no alias or phoneme");
    QTest::newRow("no grapheme")
        << QByteArray("<lexeme><grapheme>ok</grapheme><alias>fine</alias></lexeme>\n<lexeme><alias>lost</alias></lexeme>\n")
        << QByteArray("ipa") << QStringLiteral("Line 4: the lexeme has no grapheme");
}

void TestPronunciationLexicon::unusableLexemesAreNamedByLine()
{
    QFETCH(QByteArray, lexemes);
    QFETCH(QByteArray, alphabet);
    QFETCH(QString, problem);
    const PronunciationList::Imported imported = PronunciationList::read(write(lexicon(lexemes, alphabet)));
    // One unusable lexeme gives exactly one problem and does not stop the import of the others.
    QCOMPARE(imported.problems, QStringList{problem});
    QCOMPARE(imported.entries, (QList<PronunciationEntry>{{QStringLiteral("ok"), QStringLiteral("fine")}}));
}

void TestPronunciationLexicon::malformedXmlIsRefusedSayingWhere_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("where");
    QTest::newRow("unclosed element")
        << lexicon("<lexeme><grapheme>a</grapheme><alias>b</alias>\n") << QStringLiteral("line 4, column 11: ");
    QTest::newRow("mismatched tag")
        << lexicon("<lexeme><grapheme>a</phoneme></lexeme>\n") << QStringLiteral("line 3, column 30: ");
    QTest::newRow("undeclared entity")
        << lexicon("<lexeme><grapheme>&nbsp;</grapheme><alias>b</alias></lexeme>\n") << QStringLiteral("line 3, column 25: ");
    // "<speak>" is 7 characters, so the root is judged right after it, at column 8.
    QTest::newRow("another root") << QByteArray("<speak>\n</speak>") << QStringLiteral("line 1, column 8: this is no pronunciation lexicon");
    // 100 nested x elements exceed the 64 allowed; for this row only the message is checked, not a
    // position.
    QTest::newRow("too deep")
        << lexicon("<lexeme><grapheme>a</grapheme><alias>b</alias>" + QByteArray("<x>").repeated(100)
                   + QByteArray("</x>").repeated(100) + "</lexeme>\n")
        << QStringLiteral("the elements are nested more than 64 deep");
}

// The list in the options stays as it was: nothing of the file is imported.
void TestPronunciationLexicon::malformedXmlIsRefusedSayingWhere()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, where);
    const QString fileName = write(xml);
    // The return value is thrown away: only the captured error matters, and it must begin with the
    // file's name.
    const QString error = errorOf([&] { PronunciationList::read(fileName); });
    QVERIFY2(error.startsWith(QStringLiteral("Unable to read the lexicon %1: ").arg(fileName)), qPrintable(error));
    QVERIFY2(error.contains(where), qPrintable(error));
}

void TestPronunciationLexicon::externalEntitiesAreNeverRead()
{
    // Each canary path goes into a SYSTEM entity; opened() lists every canary that was opened and
    // must still be empty after both attempts.
    CanaryFiles canaries(m_dir.path());
    QVERIFY(canaries.isReady());
    for (const QString &canary : {canaries.file(), canaries.pipe()}) {
        const QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE lexicon [\n  <!ENTITY secret SYSTEM \"file://"
                               + canary.toUtf8() + "\">\n]>\n"
                               + lexicon("<lexeme><grapheme>a</grapheme><alias>&secret;</alias></lexeme>\n").mid(22);
        const QString error = errorOf([&] { PronunciationList::read(write(xml)); });
        QVERIFY2(error.contains(QStringLiteral("a document type declaration (DOCTYPE) is not allowed here")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("line 4, column 3")), qPrintable(error));
    }
    QCOMPARE(canaries.opened(), QStringList());
}

LECTERN_TEST_MAIN(TestPronunciationLexicon, NeedsNothing)
#include "tst_pronunciationlexicon.moc"
