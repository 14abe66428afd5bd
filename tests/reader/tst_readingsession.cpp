#include "readingplaces.h"
#include "readingsession.h"
#include "testenvironment.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>

// The reading on its own, without a window, with the stand-in voices: what the commands
// do to its state, where its events land in the text, and the places it keeps.
class TestReadingSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stateFollowsTheCommands();
    void wordsLandOnTheWrittenText_data();
    void wordsLandOnTheWrittenText();
    void speakFromStartsAtTheWord();
    void placeIsOfferedAndContinued();
    void noOfferToContinueFromTheFirstSentence();
    void textReadAsideLeavesTheDocument();
    void sentencesFollowTheStructure();

private:
    // Words heard so far: their positions and lengths in the text.
    QList<QPair<int, int>> words() const;

    QTemporaryDir m_dir;
    std::unique_ptr<ReadingSession> m_session;
    std::unique_ptr<QTextDocument> m_text;
    std::unique_ptr<QSignalSpy> m_words;
    std::unique_ptr<QSignalSpy> m_ended;
};

const QString Sentences = QStringLiteral("First one is here. Second one is here. Third one is here. Fourth one is here.");

void TestReadingSession::init()
{
    m_session = std::make_unique<ReadingSession>();
    m_text = std::make_unique<QTextDocument>(Sentences);
    m_session->setDocument(m_text.get());
    m_words = std::make_unique<QSignalSpy>(m_session.get(), &ReadingSession::wordSpoken);
    m_ended = std::make_unique<QSignalSpy>(m_session.get(), &ReadingSession::readingEnded);
}

void TestReadingSession::cleanup()
{
    m_session.reset();
    m_text.reset();
}

QList<QPair<int, int>> TestReadingSession::words() const
{
    QList<QPair<int, int>> heard;
    for (const QList<QVariant> &word : *m_words)
        heard.append({word.at(0).toInt(), word.at(1).toInt()});
    return heard;
}

void TestReadingSession::stateFollowsTheCommands()
{
    QList<ReadingSession::State> states;
    connect(m_session.get(), &ReadingSession::stateChanged, this, [&](ReadingSession::State state) { states.append(state); });
    m_session->speak();
    QTRY_COMPARE(m_session->state(), ReadingSession::State::Speaking);
    QTRY_VERIFY(m_words->count() >= 2);
    m_session->pause();
    QCOMPARE(m_session->state(), ReadingSession::State::Paused);
    const qsizetype heard = m_words->count();
    QTest::qWait(200);
    QCOMPARE(m_words->count(), heard);
    // Speak goes on from where the pause held it, with no new reading.
    m_session->speak();
    QCOMPARE(m_session->state(), ReadingSession::State::Speaking);
    QTRY_VERIFY(m_words->count() > heard);
    QVERIFY(words().at(heard).first > words().at(heard - 1).first);
    m_session->stop();
    QTRY_COMPARE(m_ended->count(), 1);
    QCOMPARE(m_session->state(), ReadingSession::State::Idle);
    QCOMPARE(states, (QList<ReadingSession::State>{ReadingSession::State::Speaking, ReadingSession::State::Paused,
                                                   ReadingSession::State::Speaking, ReadingSession::State::Idle}));
}

void TestReadingSession::wordsLandOnTheWrittenText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("spokenAs");
    QTest::addColumn<QStringList>("heard");
    QTest::newRow("longer when spoken") << QStringLiteral("Ask Dr. Brown now.") << QStringLiteral("Dr.") << QStringLiteral("Doctor")
                                        << QStringList{QStringLiteral("Ask"), QStringLiteral("Dr."), QStringLiteral("Brown"), QStringLiteral("now")};
    QTest::newRow("shorter when spoken") << QStringLiteral("The Organisation for Tests met.") << QStringLiteral("Organisation for Tests")
                                         << QStringLiteral("OT")
                                         << QStringList{QStringLiteral("The"), QStringLiteral("Organisation for Tests"), QStringLiteral("met")};
}

// The voice hears the pronunciation list's words; its events point at what was written.
void TestReadingSession::wordsLandOnTheWrittenText()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QFETCH(QString, spokenAs);
    QFETCH(QStringList, heard);
    m_text->setPlainText(text);
    m_session->setSpeechOptions({false, {PronunciationEntry{written, spokenAs}}});
    m_session->speak();
    QTRY_COMPARE(m_ended->count(), 1);
    QStringList found;
    for (const auto &[position, length] : words())
        found.append(text.mid(position, length));
    QCOMPARE(found, heard);
}

void TestReadingSession::speakFromStartsAtTheWord()
{
    const int inSecond = int(Sentences.indexOf(QStringLiteral("Second"))) + 3;
    m_session->speakFrom(inSecond);
    QTRY_VERIFY(!m_words->isEmpty());
    QCOMPARE(words().constFirst().first, inSecond - 3);
    m_session->stop();
    QTRY_COMPARE(m_ended->count(), 1);
}

// Stopped in the middle, the text's place is kept; the same text later is offered to go
// on from that sentence, and goes on from there.
void TestReadingSession::placeIsOfferedAndContinued()
{
    m_session->setPlaces(std::make_unique<ReadingPlaces>(m_dir.filePath(QStringLiteral("config.dat"))));
    QSignalSpy sentences(m_session.get(), &ReadingSession::sentenceSpoken);
    m_session->speak();
    QTRY_COMPARE(sentences.count(), 2);
    m_session->stop();
    QTRY_COMPARE(m_ended->count(), 1);

    QSignalSpy offered(m_session.get(), &ReadingSession::continueOffered);
    QTextDocument again(Sentences);
    m_session->setDocument(&again);
    QTRY_COMPARE(offered.count(), 1);
    QCOMPARE(offered.first(), (QList<QVariant>{2, 4}));
    m_words->clear();
    m_session->continueFromPlace();
    QTRY_VERIFY(!m_words->isEmpty());
    QCOMPARE(words().constFirst().first, int(Sentences.indexOf(QStringLiteral("Second"))));
    m_session->stop();
    QTRY_COMPARE(m_ended->count(), 2);
}

// Continuing from the first sentence is Speak: it is not offered.
void TestReadingSession::noOfferToContinueFromTheFirstSentence()
{
    m_session->setPlaces(std::make_unique<ReadingPlaces>(m_dir.filePath(QStringLiteral("config.dat"))));
    QSignalSpy sentences(m_session.get(), &ReadingSession::sentenceSpoken);
    m_session->speak();
    QTRY_COMPARE(sentences.count(), 1);
    QTRY_VERIFY(!m_words->isEmpty());
    m_session->stop();
    QTRY_COMPARE(m_ended->count(), 1);
    QSignalSpy offered(m_session.get(), &ReadingSession::continueOffered);
    QTextDocument again(Sentences);
    m_session->setDocument(&again);
    QVERIFY(!offered.wait(1000));
}

// A text read aside (a copy made while a document is open) interrupts the document,
// whose place is kept, and is done with once heard: the document is read again.
void TestReadingSession::textReadAsideLeavesTheDocument()
{
    m_session->setPlaces(std::make_unique<ReadingPlaces>(m_dir.filePath(QStringLiteral("config.dat"))));
    QSignalSpy sentences(m_session.get(), &ReadingSession::sentenceSpoken);
    m_session->speak();
    QTRY_COMPARE(sentences.count(), 3);
    const QString aside = QStringLiteral("Copied words.");
    QSignalSpy offered(m_session.get(), &ReadingSession::continueOffered);
    m_session->readAside(aside);
    QVERIFY(m_session->isReadingAside());
    QCOMPARE(m_session->title(), aside);
    QTRY_VERIFY(m_ended->count() >= 2);
    QVERIFY(!m_session->isReadingAside());
    QCOMPARE(m_text->toPlainText(), Sentences);
    QCOMPARE(m_session->textLength(), int(Sentences.size()));
    // The document's place, kept as the copy came, is offered again.
    QTRY_COMPARE(offered.count(), 1);
    QCOMPARE(offered.constLast(), (QList<QVariant>{3, 4}));
}

// A heading, a list item and a table cell are sentences of their own in the progress,
// and Back goes to the one before the sentence being read.
void TestReadingSession::sentencesFollowTheStructure()
{
    m_text->setHtml(QStringLiteral("<h1>Quiet river</h1><ul><li>Stones</li><li>Reeds</li></ul>"
                                   "<table><tr><td>Depth</td><td>Two metres</td></tr></table><p>The water runs slowly</p>"));
    const QString text = m_text->toPlainText();
    QSignalSpy progress(m_session.get(), &ReadingSession::progressChanged);
    QSignalSpy sentences(m_session.get(), &ReadingSession::sentenceSpoken);
    m_session->speak();
    QTRY_COMPARE(m_ended->count(), 1);
    QStringList statuses;
    for (const QList<QVariant> &status : std::as_const(progress))
        statuses.append(status.first().toString());
    QVERIFY2(!statuses.filter(QStringLiteral("Sentence 1 of 6 ")).isEmpty(), qPrintable(statuses.join(QLatin1Char('|'))));
    QVERIFY2(!statuses.filter(QStringLiteral("Sentence 6 of 6 ")).isEmpty(), qPrintable(statuses.join(QLatin1Char('|'))));
    QStringList heard;
    for (const QList<QVariant> &sentence : std::as_const(sentences))
        heard.append(text.mid(sentence.at(0).toInt(), sentence.at(1).toInt()));
    QCOMPARE(heard, (QStringList{QStringLiteral("Quiet river"), QStringLiteral("Stones"), QStringLiteral("Reeds"),
                                 QStringLiteral("Depth"), QStringLiteral("Two metres"), QStringLiteral("The water runs slowly")}));
}

LECTERN_TEST_MAIN(TestReadingSession, SpeaksWithStandIn)

#include "tst_readingsession.moc"
