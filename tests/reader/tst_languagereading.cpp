/*
 * Drives a ReadingSession on its own, with no window, over texts built from the MixedLanguages
 * paragraphs, and checks which voice StandInEngine records for each text it is given. init clears
 * the engine's utterance list and makes a new session with spies on readingEnded and
 * progressChanged. Each test calls load to fill the one SealedTextDocument from an
 * ImportedDocument and hand it to the session, then speak, then waits on a spy. heard folds the
 * recorded utterances into strings of the form "voice:first two words", so a whole reading
 * compares as one list.
 */
#include "importeddocument.h"
#include "mixedlanguages.h"
#include "readingsession.h"
#include "sealedtextdocument.h"
#include "spvoice.h"
#include "standinengine.h"
#include "testenvironment.h"

#include <QSignalSpy>
#include <QTest>

using namespace MixedLanguages;

// Each language of a text read by its own voice: the session on its own, with the
// stand-in voices Alice (American English, the main voice), Bruno (German) and Camille
// (French), and none for Italian.
class TestLanguageReading : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void eachParagraphInItsVoice_data();
    void eachParagraphInItsVoice();
    void oneVoiceWhenTurnedOff();
    void statusNamesTheOtherVoice();
    void languageWithoutVoiceIsReadByTheMainVoice();
    void stopInAnotherLanguage();
    void backAcrossASwitch();

private:
    void load(const QString &text, ImportedDocument::Markup markup);
    // The voices given each text so far, with the text's first two words.
    static QStringList heard();
    bool waitForVoice(const QString &voice);

    // Held by pointer so that each test gets a new session in init and cleanup can drop it; the
    // spies below are made on whichever session is current.
    std::unique_ptr<ReadingSession> m_session;
    SealedTextDocument m_document;
    std::unique_ptr<QSignalSpy> m_ended;
    std::unique_ptr<QSignalSpy> m_status;
};

void TestLanguageReading::init()
{
    // The utterance list is reached through a static call and outlives any session, so it is
    // cleared before the session is made; heard() then sees only this test's speech.
    StandInEngine::utterances().clear();
    m_session = std::make_unique<ReadingSession>();
    m_ended = std::make_unique<QSignalSpy>(m_session.get(), &ReadingSession::readingEnded);
    m_status = std::make_unique<QSignalSpy>(m_session.get(), &ReadingSession::progressChanged);
}

void TestLanguageReading::cleanup()
{
    // Only the session is dropped here; m_document stays and is filled again by the next load.
    m_session.reset();
}

void TestLanguageReading::load(const QString &text, ImportedDocument::Markup markup)
{
    ImportedDocument imported;
    imported.markup = markup;
    imported.text = text;
    imported.fill(m_document);
    // The session is given the member's address, so the document lives as long as the test object,
    // not just this call.
    m_session->setDocument(&m_document);
}

QStringList TestLanguageReading::heard()
{
    QStringList voices;
    for (const StandInEngine::Utterance &utterance : StandInEngine::utterances())
        voices.append(utterance.voice + QLatin1Char(':') + utterance.text.simplified().section(QLatin1Char(' '), 0, 1));
    return voices;
}

bool TestLanguageReading::waitForVoice(const QString &voice)
{
    // Only the latest utterance is checked, so an earlier one by `voice` no longer counts once
    // another voice has spoken after it.
    const auto given = [&voice] {
        const QList<StandInEngine::Utterance> &utterances = StandInEngine::utterances();
        return !utterances.isEmpty() && utterances.last().voice == voice;
    };
    // True as soon as `voice` is heard, false after 20 s without it.
    return QTest::qWaitFor(given, 20000);
}

void TestLanguageReading::eachParagraphInItsVoice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ImportedDocument::Markup>("markup");

    // A quoted word of German in English is no reason to change voices.
    const QString quoting = English + QStringLiteral(" She whispered \"Gute Nacht\" to the sea.");
    // The first paragraph opens with the English text, so its entry in heard() is "Alice:The old"
    // despite the German quote at its end.
    const QStringList paragraphs{quoting, German, French, English};
    // Both rows expect the same four voices, so a page whose paragraphs carry language codes, one
    // of them with a region, and a plain text with no marks at all must come out alike.
    QTest::newRow("marked page") << html(paragraphs, {QString(), QStringLiteral("de"), QStringLiteral("fr-FR")})
                                 << ImportedDocument::Markup::Html;
    QTest::newRow("unmarked text") << plainText(paragraphs) << ImportedDocument::Markup::PlainText;
}

void TestLanguageReading::eachParagraphInItsVoice()
{
    QFETCH(QString, text);
    QFETCH(ImportedDocument::Markup, markup);
    load(text, markup);
    m_session->speak();
    QVERIFY(m_ended->wait(30000));
    // Four utterances for four paragraphs: a language change starts a new utterance, and the quote
    // inside the first paragraph does not split it.
    QCOMPARE(heard(), (QStringList{"Alice:The old", "Bruno:Der alte", "Camille:Le vieux", "Alice:The old"}));
    // The main voice stays the window's.
    QCOMPARE(m_session->voice()->Voice()->GetAttribute(QStringLiteral("Name")), QStringLiteral("Alice"));
    // The first argument of readingEnded is false for a reading that ran to its end;
    // stopInAnotherLanguage expects true after stop().
    QCOMPARE(m_ended->first().first().toBool(), false);
}

void TestLanguageReading::oneVoiceWhenTurnedOff()
{
    ReaderSettings::Speech options;
    // With voicePerLanguage off the German paragraph gets no voice of its own, so both paragraphs
    // go to Alice as one utterance.
    options.voicePerLanguage = false;
    m_session->setSpeechOptions(options);
    load(plainText({English, German}), ImportedDocument::Markup::PlainText);
    m_session->speak();
    QVERIFY(m_ended->wait(30000));
    QCOMPARE(heard(), QStringList{"Alice:The old"});
}

void TestLanguageReading::statusNamesTheOtherVoice()
{
    load(plainText({English, German, English}), ImportedDocument::Markup::PlainText);
    m_session->speak();
    QVERIFY(m_ended->wait(30000));
    QStringList notes;
    for (const QList<QVariant> &status : *m_status) {
        // Keeps only the part after the last " · "; a status without it is kept whole. "… · Read
        // by Bruno" gives "Read by Bruno".
        const QString note = status.first().toString().section(QStringLiteral(" · "), -1);
        // Each distinct note is kept once; the English paragraphs add none, so only Bruno's is
        // expected.
        if (note.startsWith(QLatin1String("Read by")) && !notes.contains(note))
            notes.append(note);
    }
    QCOMPARE(notes, QStringList{"Read by Bruno"});
    // The last status names no voice: the note is gone once the main voice reads again.
    QVERIFY(!m_status->last().first().toString().contains(QLatin1String("Read by")));
}

void TestLanguageReading::languageWithoutVoiceIsReadByTheMainVoice()
{
    load(plainText({German, Italian}), ImportedDocument::Markup::PlainText);
    m_session->speak();
    QVERIFY(m_ended->wait(30000));
    // German still goes to Bruno; Italian, with no voice of its own, falls to Alice.
    QCOMPARE(heard(), (QStringList{"Bruno:Der alte", "Alice:Il vecchio"}));
    bool noted = false;
    for (const QList<QVariant> &status : *m_status)
        noted = noted || status.first().toString().endsWith(QLatin1String("No voice speaks Italian: Alice reads it"));
    QVERIFY(noted);
}

// Stopped while another language's voice speaks: nothing more is given to any voice.
void TestLanguageReading::stopInAnotherLanguage()
{
    load(plainText({English, German, French}), ImportedDocument::Markup::PlainText);
    m_session->speak();
    QVERIFY(waitForVoice(QStringLiteral("Bruno")));
    // stop() comes while Bruno's utterance is the latest, so the French paragraph is never given
    // to Camille.
    m_session->stop();
    // readingEnded comes after stop() returns; the test waits up to 20 s for exactly one.
    QTRY_COMPARE_WITH_TIMEOUT(m_ended->size(), 1, 20000);
    QCOMPARE(m_ended->first().first().toBool(), true);
    QCOMPARE(heard(), (QStringList{"Alice:The old", "Bruno:Der alte"}));
    QCOMPARE(m_session->state(), ReadingSession::State::Idle);
    // After a switch to Bruno, the session's own voice is back to Alice.
    QCOMPARE(m_session->voice()->Voice()->GetAttribute(QStringLiteral("Name")), QStringLiteral("Alice"));
}

// Back at the start of the German paragraph goes to the English sentence before it,
// read by the English voice, and on into German again.
void TestLanguageReading::backAcrossASwitch()
{
    load(plainText({English, German}), ImportedDocument::Markup::PlainText);
    QSignalSpy sentences(m_session.get(), &ReadingSession::sentenceSpoken);
    m_session->speak();
    // The position the German paragraph is expected at: one past the English paragraph's length,
    // so an English text of 120 characters puts German at 121.
    const int german = int(English.size()) + 1;
    // The first argument of sentenceSpoken is a text position; the wait ends once the German
    // sentence has begun.
    QVERIFY(QTest::qWaitFor([&] { return !sentences.isEmpty() && sentences.last().first().toInt() == german; }, 20000));
    m_session->backOneSentence();
    // Two readingEnded signals are expected: one for the reading cut short by backOneSentence, one
    // for the reading that follows it to the end.
    QVERIFY(QTest::qWaitFor([&] { return m_ended->size() == 2; }, 30000));
    // The English paragraph is heard a second time from its first words, then German again.
    QCOMPARE(heard(), (QStringList{"Alice:The old", "Bruno:Der alte", "Alice:The old", "Bruno:Der alte"}));
    QCOMPARE(m_ended->at(0).first().toBool(), true);
    QCOMPARE(m_ended->at(1).first().toBool(), false);
}

LECTERN_TEST_MAIN(TestLanguageReading, SpeaksWithStandIn)

#include "tst_languagereading.moc"
