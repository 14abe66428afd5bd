/*
 * Checks how text gets its language and what uses it: marks from HTML lang and xml:lang, languages
 * from EPUB, DOCX and ODT imports, and runs detected over plain text. Most tests fill a
 * SealedTextDocument from an ImportedDocument, then read the language at the first character of
 * some words through TextLanguage::of. The run tests check that LanguageRuns splits a span into
 * runs that follow on without gaps. The last test builds a set of voice tokens and compares the
 * name of the one voiceFor picks.
 */
#include "documentfixtures.h"
#include "documentimport.h"
#include "importprogress.h"
#include "languageruns.h"
#include "languagevoices.h"
#include "mixedlanguages.h"
#include "sealedtextdocument.h"
#include "testenvironment.h"
#include "textlanguage.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace {

using MixedLanguages::English;
using MixedLanguages::French;
using MixedLanguages::German;

// The language of the text at the first place `words` are found.
QString languageAt(const QTextDocument &document, const QString &words)
{
    // find returns a null cursor when the words are missing, so the comparison shows a readable
    // value instead of a format read at position 0.
    const QTextCursor found = document.find(words);
    if (found.isNull())
        return QStringLiteral("(not found)");
    QTextCursor at(const_cast<QTextDocument *>(&document));
    // A cursor's charFormat is that of the character before its position, so one past the start
    // reads the first found character; for "Hello" at 0 it reads the format of H.
    at.setPosition(found.selectionStart() + 1);
    return TextLanguage::of(at.charFormat());
}

// The language at `words` in the file as the reader opens it.
QString importedLanguageAt(const QString &path, const QString &words)
{
    ImportProgress progress;
    const DocumentImport import = DocumentImport::run(path, ImportOptions(), progress);
    SealedTextDocument document;
    import.document.fill(document);
    return languageAt(document, words);
}

// The runs' languages, and the text each starts with.
QStringList describe(const QTextDocument &document, const QList<LanguageRun> &runs)
{
    QStringList described;
    for (const LanguageRun &run : runs)
        described.append(run.language + QLatin1Char(':')
                         + document.toRawText().mid(run.start, run.end - run.start).simplified().section(QLatin1Char(' '), 0, 1));
    return described;
}

} // namespace

class TextLanguagesTest : public QObject
{
    Q_OBJECT

private slots:
    void markupNamesTheLanguage_data();
    void markupNamesTheLanguage();
    void markupLeavesOtherAnchors();
    void markupKeepsAllOfALargePage_data();
    void markupKeepsAllOfALargePage();
    void editsKeepTheLanguage();
    void bookLanguageIsTheDefault();
    void officeDocumentLanguages_data();
    void officeDocumentLanguages();
    void detectedRuns_data();
    void detectedRuns();
    void runsCoverTheTextWithoutGaps();
    void voiceForEachLanguage_data();
    void voiceForEachLanguage();
};

void TextLanguagesTest::markupNamesTheLanguage_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("language");

    // One page with a language at each level (the html element, a div around a paragraph, a span
    // within one), so the rows can check that the innermost wins and that the outer one returns
    // after the span closes.
    const QString page = QStringLiteral("<html lang=\"en\"><body><p>Hello there.</p><div lang=\"de\"><p>Guten Tag.</p></div>"
                                        "<p>Back <span lang=\"fr\">bonjour</span> home.</p></body></html>");
    QTest::newRow("the page's own") << page << "Hello" << "en";
    QTest::newRow("a block's") << page << "Guten" << "de";
    QTest::newRow("a span's") << page << "bonjour" << "fr";
    QTest::newRow("after the span") << page << "home" << "en";
    QTest::newRow("xml:lang") << QStringLiteral("<body><p xml:lang=\"de-AT\">Servus beinand.</p><p>Plain.</p></body>")
                              << "Servus" << "de-AT";
    // A paragraph's xml:lang ends with it; the next paragraph has none and reads as empty.
    QTest::newRow("after a marked part, none") << QStringLiteral("<body><p xml:lang=\"de-AT\">Servus beinand.</p><p>Plain.</p></body>")
                                               << "Plain" << "";
    QTest::newRow("none named") << QStringLiteral("<p>Nothing says.</p>") << "Nothing" << "";
    // A tag goes into subtitles' markup: what is no tag is no language.
    QTest::newRow("not a tag") << QStringLiteral("<p lang=\"x&quot;&gt;&lt;b&gt;\">Bad tag.</p>") << "Bad" << "";
    // Text already shaped like the anchors the marks use is not taken for a mark, so a page cannot
    // set languages that way.
    QTest::newRow("the marks' own form") << QStringLiteral("<p><a name=\"lectern-language:de x\"></a>Forged mark.</p>") << "Forged" << "";
}

void TextLanguagesTest::markupNamesTheLanguage()
{
    QFETCH(QString, html);
    QFETCH(QString, words);
    QFETCH(QString, language);
    ImportedDocument imported;
    imported.markup = ImportedDocument::Markup::Html;
    imported.text = html;
    SealedTextDocument document;
    imported.fill(document);
    QCOMPARE(languageAt(document, words), language);
}

// The marks go; a chapter's anchor and a link stay as they were.
void TextLanguagesTest::markupLeavesOtherAnchors()
{
    ImportedDocument imported;
    imported.markup = ImportedDocument::Markup::Html;
    // chapterHtml wraps the body with the chapter's own anchor, which must survive alongside the
    // link.
    imported.text = ImportedDocument::chapterHtml(0, QStringLiteral("<p lang=\"de\">Erstes Kapitel, <a href=\"#n1\">Fußnote</a>.</p>"));
    SealedTextDocument document;
    imported.fill(document);
    QStringList names;
    bool linked = false;
    // Walks the fragments of the first block, gathering every anchor name and whether any fragment
    // links to #n1.
    for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
        names += it.fragment().charFormat().anchorNames();
        linked = linked || it.fragment().charFormat().anchorHref() == QLatin1String("#n1");
    }
    // Only the chapter anchor remains: the language is read back from the character format, and no
    // mark anchor is left.
    QCOMPARE(names, QStringList{ImportedDocument::chapterAnchor(0)});
    QVERIFY(linked);
    QCOMPARE(languageAt(document, QStringLiteral("Erstes")), QStringLiteral("de"));
    QVERIFY(!document.isUndoAvailable());
}

void TextLanguagesTest::markupKeepsAllOfALargePage_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("words");
    // Nested as deeply as the importers let through; a book of some 10 MB, its chapters one text.
    QTest::newRow("deeply nested") << 250 << 10;
    // 2,150,400 repetitions of the five characters "word " make 10,752,000 characters, about 10
    // MB, in one paragraph.
    QTest::newRow("long") << 1 << 2100 * 1024;
}

void TextLanguagesTest::markupKeepsAllOfALargePage()
{
    QFETCH(int, depth);
    QFETCH(int, words);
    ImportedDocument imported;
    imported.markup = ImportedDocument::Markup::Html;
    imported.text = QStringLiteral("<div>").repeated(depth) + QStringLiteral("<p lang=\"de\">Tief unten.</p>")
                    + QStringLiteral("</div>").repeated(depth) + QStringLiteral("<p>") + QStringLiteral("word ").repeated(words)
                    + QStringLiteral("END</p>");
    QVERIFY(!imported.nestsTooDeeply());
    SealedTextDocument document;
    imported.fill(document);
    QCOMPARE(languageAt(document, QStringLiteral("Tief")), QStringLiteral("de"));
    // The last eight characters show the page was filled to its end and not cut off.
    QCOMPARE(document.toPlainText().right(8), QStringLiteral("word END"));
}

void TextLanguagesTest::editsKeepTheLanguage()
{
    ImportedDocument imported;
    imported.markup = ImportedDocument::Markup::Html;
    imported.text = QStringLiteral("<p>Hello.</p><p lang=\"de\">Guten Tag.</p>");
    SealedTextDocument document;
    imported.fill(document);
    // The start of "Tag" sits after the German space, whose format the inserted text takes, so the
    // new words are German too.
    QTextCursor cursor = document.find(QStringLiteral("Tag"));
    cursor.setPosition(cursor.selectionStart());
    cursor.insertText(QStringLiteral("schönen "));
    QCOMPARE(languageAt(document, QStringLiteral("schönen")), QStringLiteral("de"));
}

void TextLanguagesTest::bookLanguageIsTheDefault()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.epub"));
    DocumentFixtures::writeZip(path, DocumentFixtures::epubEntries(QStringLiteral("Book"), {{QStringLiteral("One"), QStringLiteral("<p>Ein Satz.</p>")}}));
    // The German words carry no lang of their own, so they get the book's language, en here, and
    // not a detected one.
    QCOMPARE(importedLanguageAt(path, QStringLiteral("Ein Satz")), QStringLiteral("en"));
}

void TextLanguagesTest::officeDocumentLanguages_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("language");
    // Each row runs for both formats, so a .docx and an .odt of the same letter must agree.
    for (const QString &file : {QStringLiteral("letter.docx"), QStringLiteral("letter.odt")}) {
        QTest::addRow("%s: a run's", qPrintable(file)) << file << "Bonjour" << "fr-FR";
        QTest::addRow("%s: a paragraph style's", qPrintable(file)) << file << "Guten" << "de-DE";
        QTest::addRow("%s: the document's", qPrintable(file)) << file << "Hello" << "en-GB";
    }
}

// The same letter as a word processor writes it: "Hello" in the document's language,
// "Bonjour" in a run of its own and "Guten Tag" in a paragraph style's.
void TextLanguagesTest::officeDocumentLanguages()
{
    QFETCH(QString, file);
    QFETCH(QString, words);
    QFETCH(QString, language);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    // The docx sets the default language in docDefaults and German through a paragraph style; the
    // odt does the same with a default paragraph style and named text and paragraph styles.
    if (file.endsWith(QLatin1String(".docx")))
        DocumentFixtures::writeZip(path, DocumentFixtures::docxEntries(
            QStringLiteral("<w:p><w:r><w:t>Hello, </w:t></w:r><w:r><w:rPr><w:lang w:val=\"fr-FR\"/></w:rPr><w:t>Bonjour.</w:t></w:r></w:p>"
                           "<w:p><w:pPr><w:pStyle w:val=\"Deutsch\"/></w:pPr><w:r><w:t>Guten Tag.</w:t></w:r></w:p>"),
            QStringLiteral("<w:docDefaults><w:rPrDefault><w:rPr><w:lang w:val=\"en-GB\"/></w:rPr></w:rPrDefault></w:docDefaults>"
                           "<w:style w:styleId=\"Deutsch\"><w:name w:val=\"Deutsch\"/><w:rPr><w:lang w:val=\"de-DE\"/></w:rPr></w:style>")));
    else
        DocumentFixtures::writeZip(path, DocumentFixtures::odtEntries(
            QStringLiteral("<text:p>Hello, <text:span text:style-name=\"T1\">Bonjour.</text:span></text:p>"
                           "<text:p text:style-name=\"P1\">Guten Tag.</text:p>"),
            QStringLiteral("<style:default-style style:family=\"paragraph\"><style:text-properties fo:language=\"en\" fo:country=\"GB\"/></style:default-style>"
                           "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties fo:language=\"fr\" fo:country=\"FR\"/></style:style>"
                           "<style:style style:name=\"P1\" style:family=\"paragraph\"><style:text-properties fo:language=\"de\" fo:country=\"DE\"/></style:style>")));
    QCOMPARE(importedLanguageAt(path, words), language);
}

void TextLanguagesTest::detectedRuns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("surrounding");
    QTest::addColumn<QStringList>("runs");

    QTest::newRow("a paragraph each") << QStringList{English, German, French}.join(QLatin1Char('\n')) << "en"
                                      << QStringList{"en:The old", "de:Der alte", "fr:Le vieux"};
    // A single foreign word inside English does not start a run of its own.
    QTest::newRow("a one-word quote stays") << QStringLiteral("%1 She said \"Wunderbar\" and left the harbour at dawn.").arg(English)
                                            << "en" << QStringList{"en:The old"};
    // The short "Ende." joins the German run before it instead of being judged alone.
    QTest::newRow("a short paragraph stays with the one before")
        << QStringList{German, QStringLiteral("Ende."), English}.join(QLatin1Char('\n')) << "en"
        << QStringList{"de:Der alte", "en:The old"};
    // "Ja." is too short to judge, so it takes the surrounding language, de, and only the English
    // paragraph after it is detected.
    QTest::newRow("an unsure start is the surrounding language") << QStringLiteral("Ja.\n%1").arg(English) << "de"
                                                                 << QStringList{"de:Ja.", "en:The old"};
    // Joined with spaces, all five sentences form one paragraph, and the German sentence in the
    // middle still splits it into three runs.
    QTest::newRow("a sentence in a long paragraph")
        << QStringList{English, English, English, German, English}.join(QLatin1Char(' ')) << "en"
        << QStringList{"en:The old", "de:Der alte", "en:The old"};
}

void TextLanguagesTest::detectedRuns()
{
    QFETCH(QString, text);
    QFETCH(QString, surrounding);
    QFETCH(QStringList, runs);
    QTextDocument document;
    document.setPlainText(text);
    // characterCount counts the final paragraph separator, so one less is the end of the text.
    QCOMPARE(describe(document, LanguageRuns::of(document, 0, document.characterCount() - 1, surrounding)), runs);
}

// Marked runs among detected ones, from part-way into the text: what is read is all there.
void TextLanguagesTest::runsCoverTheTextWithoutGaps()
{
    ImportedDocument imported;
    imported.markup = ImportedDocument::Markup::Html;
    imported.text = QStringLiteral("<p>%1</p><p>%2 <span lang=\"fr\">%3</span></p><p>%1</p>").arg(English, German, French);
    SealedTextDocument document;
    imported.fill(document);
    // "The old " is eight characters, so position 8 is the start of "lighthouse" in the first
    // English paragraph.
    const int start = 8; // "lighthouse"
    const int end = document.characterCount() - 1;
    // The span marked fr is taken as French, while the English and German paragraphs are detected
    // with en around them.
    const QList<LanguageRun> runs = LanguageRuns::of(document, start, end, QStringLiteral("en"));
    QCOMPARE(describe(document, runs), (QStringList{"en:lighthouse keeper", "de:Der alte", "fr:Le vieux", "en:The old"}));
    QCOMPARE(runs.first().start, start);
    QCOMPARE(runs.last().end, end);
    // Each run begins exactly where the one before ends: no gap and no overlap.
    for (qsizetype i = 1; i < runs.size(); ++i)
        QCOMPARE(runs.at(i).start, runs.at(i - 1).end);
    // first must agree with the first element of the full list, so it can be asked for alone.
    const LanguageRun first = LanguageRuns::first(document, start, end, QStringLiteral("en"));
    QCOMPARE(first.end, runs.first().end);
}

void TextLanguagesTest::voiceForEachLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("voice"); // empty: none

    // main's own tag is en-US, yet it is picked for en-GB.
    QTest::newRow("the main voice's language") << "en-GB" << "main";
    QTest::newRow("unknown: the main voice") << "" << "main";
    // Plain fr picks lyon's fr-FR over liege's fr-BE.
    QTest::newRow("the home region") << "fr" << "lyon";
    QTest::newRow("the region asked for") << "fr-BE" << "liege";
    // wien is tagged de-AT exactly, but bonn, plain de from the same vendor as main, is picked
    // first.
    QTest::newRow("the main voice's engine first") << "de-AT" << "bonn";
    QTest::newRow("another engine's") << "it" << "roma";
    // iw gets haifa, whose tag is he.
    QTest::newRow("retired code") << "iw" << "haifa";
    // No token has tlh, so voiceFor returns null and the name compared is empty.
    QTest::newRow("none") << "tlh" << "";
}

void TextLanguagesTest::voiceForEachLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, voice);
    // Only the vendor and the tag vary between tokens; the name fills the other text arguments.
    const auto token = [](const QString &name, const QString &vendor, const QString &tag) {
        return std::make_shared<const SpObjectToken>(name, name, name, vendor, QStringLiteral("Adult"), QStringLiteral("Female"), tag, name);
    };
    const SpObjectTokenPtr main = token(QStringLiteral("main"), QStringLiteral("One"), QStringLiteral("en-US"));
    const LanguageVoices voices(main, {main, token(QStringLiteral("liege"), QStringLiteral("One"), QStringLiteral("fr-BE")),
                                       token(QStringLiteral("lyon"), QStringLiteral("One"), QStringLiteral("fr-FR")),
                                       token(QStringLiteral("wien"), QStringLiteral("Two"), QStringLiteral("de-AT")),
                                       token(QStringLiteral("bonn"), QStringLiteral("One"), QStringLiteral("de")),
                                       token(QStringLiteral("roma"), QStringLiteral("Two"), QStringLiteral("it")),
                                       token(QStringLiteral("haifa"), QStringLiteral("Two"), QStringLiteral("he"))});
    const SpObjectTokenPtr chosen = voices.voiceFor(language);
    QCOMPARE(chosen ? chosen->GetAttribute(QStringLiteral("Name")) : QString(), voice);
}

LECTERN_TEST_MAIN(TextLanguagesTest, NeedsNothing)

#include "tst_textlanguages.moc"
