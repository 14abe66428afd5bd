#include "plaintextcollector.h"
#include "plaintextrange.h"
#include "readerfixture.h"
#include "sentencebreaks.h"
#include "sinkrecorder.h"
#include "spokentexthighlighter.h"
#include "testenvironment.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

// Texts too long to be handled whole on the window's thread: they are given to the voice
// a piece at a time and read out of the document a range at a time.
class TestLongText : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void rangeIsAsThePlainText_data();
    void rangeIsAsThePlainText();
    void collectedTextIsThePlainText_data();
    void collectedTextIsThePlainText();
    void collectingAgainDropsTheCollectionUnderWay();
    void piecesAreReadAsOneText();
    void stopEndsTheReadingInItsFirstPiece();

private:
    bool start();

    std::unique_ptr<ReaderFixture> m_reader;
    TfrmBrowser *w = nullptr;
};

namespace {

const QString First = QStringLiteral("The first sentence comes alone.");
const QString Second = QStringLiteral("Then the second one follows.");
const QString Third = QStringLiteral("The third ends it.");
// The white space puts the second sentence beyond the first piece the voice is given.
const QString FarApart = First + QString(20000, QLatin1Char(' ')) + Second + QLatin1Char(' ') + Third;

} // namespace

void TestLongText::cleanup()
{
    if (w)
        w->session()->stop();
    m_reader.reset();
    w = nullptr;
}

bool TestLongText::start()
{
    m_reader = std::make_unique<ReaderFixture>(QByteArray("[Options]\nWatchClipboard=0\nVoiceRate=5\n"));
    if (!m_reader->start())
        return false;
    w = m_reader->window();
    return true;
}

void TestLongText::rangeIsAsThePlainText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    const QString mixed = QStringLiteral("<h1>Title</h1><p>A&nbsp;space that does not break.<br>A line.</p>"
                                         "<table><tr><td>cell one</td><td>cell two</td></tr></table>"
                                         "<ul><li>first item</li><li>second</li></ul><p>The end.</p>");
    QTest::newRow("whole") << mixed << 0 << -1;
    QTest::newRow("from the middle of a paragraph") << mixed << 8 << 30;
    QTest::newRow("across the table") << mixed << 40 << 75;
    QTest::newRow("nothing") << mixed << 12 << 12;
    QTextDocument document;
    document.setHtml(mixed);
    const QString plain = document.toPlainText();
    // A selection from one cell into another would take whole cells.
    QTest::newRow("from one cell into the next") << mixed << int(plain.indexOf(QStringLiteral("one")))
                                                 << int(plain.indexOf(QStringLiteral("two")));
}

void TestLongText::rangeIsAsThePlainText()
{
    QFETCH(QString, html);
    QFETCH(int, start);
    QFETCH(int, end);
    QTextDocument document;
    document.setHtml(html);
    const QString plain = document.toPlainText();
    if (end < 0)
        end = int(plain.size());
    QCOMPARE(plainTextRange(document, start, end), plain.mid(start, end - start));
}

void TestLongText::collectedTextIsThePlainText_data()
{
    QTest::addColumn<int>("pieceSize");
    QTest::newRow("a character at a time") << 1;
    QTest::newRow("pieces ending inside blocks") << 7;
    QTest::newRow("one piece") << (1 << 20);
}

void TestLongText::collectedTextIsThePlainText()
{
    QFETCH(int, pieceSize);
    QTextDocument document;
    // A table, a list, a non-breaking space, a line break and a character outside the BMP.
    document.setHtml(QStringLiteral("<h1>Title</h1><p>A&nbsp;space \U0001F600 that does not break.<br>A line.</p>"
                                    "<table><tr><td>cell one</td><td>cell two</td></tr></table>"
                                    "<ul><li>first item</li><li>second</li></ul><p>The end.</p>"));
    PlainTextCollector collector(pieceSize);
    QSignalSpy collected(&collector, &PlainTextCollector::collected);
    collector.collect(&document);
    QVERIFY(collector.isCollecting());
    QTRY_COMPARE(collected.count(), 1);
    QCOMPARE(collected.first().first().toString(), document.toPlainText());
    QCOMPARE(collected.first().at(1).value<QList<int>>(), SentenceBreaks::of(document));
    QVERIFY(!collector.isCollecting());
}

void TestLongText::collectingAgainDropsTheCollectionUnderWay()
{
    QTextDocument before(QStringLiteral("Short text."));
    QTextDocument after(QStringLiteral("The changed text, long enough to take more turns than the text before it."));
    PlainTextCollector collector(4);
    QSignalSpy collected(&collector, &PlainTextCollector::collected);
    collector.collect(&before);
    QCoreApplication::processEvents();
    collector.collect(&after);
    QTRY_COMPARE(collected.count(), 1);
    // A second collection gives the same again, and nothing of the first one comes between.
    collector.collect(&after);
    QTRY_COMPARE(collected.count(), 2);
    for (const QList<QVariant> &text : std::as_const(collected))
        QCOMPARE(text.first().toString(), after.toPlainText());
}

void TestLongText::piecesAreReadAsOneText()
{
    QVERIFY(start());
    w->reText->setPlainText(FarApart);
    QList<int> sentences;
    connect(w->spVoice(), &SpVoice::Sentence, this, [&] {
        if (sentences.isEmpty() || sentences.constLast() != w->FSentenceStart())
            sentences.append(w->FSentenceStart());
    }, Qt::QueuedConnection);
    QList<ReadingSession::State> states;
    connect(w->session(), &ReadingSession::stateChanged, this, [&](ReadingSession::State state) { states.append(state); });

    w->session()->speak();
    QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty() && states.constLast() == ReadingSession::State::Idle, 30000);

    const int second = int(FarApart.indexOf(Second));
    const int third = int(FarApart.indexOf(Third));
    QCOMPARE(sentences, (QList<int>{0, second, third}));
    // Heard as one reading: the desktop sees it start once and end once.
    QCOMPARE(states, (QList<ReadingSession::State>{ReadingSession::State::Speaking, ReadingSession::State::Idle}));
}

void TestLongText::stopEndsTheReadingInItsFirstPiece()
{
    QVERIFY(start());
    w->reText->setPlainText(FarApart);
    w->session()->speak();
    QTRY_VERIFY_WITH_TIMEOUT(w->spokenText()->italicText().hasSelection(), 20000);
    w->session()->stop();
    QTRY_COMPARE_WITH_TIMEOUT(w->session()->state(), ReadingSession::State::Idle, 20000);
    // The next piece would have been given to the voice as the first one ended.
    QVERIFY(SinkRecorder::silentFor(1500));
    QCOMPARE(w->FSentenceStart(), 0);
}

LECTERN_TEST_MAIN(TestLongText, NeedsDisplay | NeedsAudio)
#include "tst_longtext.moc"
