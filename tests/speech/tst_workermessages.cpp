/*
 * Tests that WorkerMessages::audio() packs samples and speech events that readAudio() gives back
 * unchanged, and that readAudio() returns false for each payload damaged from a valid one.
 */
#include "workermessages.h"

#include <QTest>
#include <QtEndian>

// What the speech worker sends back is read as untrusted: a text that took the engine
// over could make the worker send anything.
class TestWorkerMessages : public QObject
{
    Q_OBJECT

private slots:
    void audioRoundTrips();
    void brokenAudioIsRefused_data();
    void brokenAudioIsRefused();
};

namespace {

// Holds both ends of the 16-bit range, so a round trip that clipped or flipped signs would fail.
const qint16 Samples[] = {0, 100, -100, 32767, -32768};

QByteArray validAudio()
{
    SpeechEvent word;
    word.type = SpeechEvent::Word;
    word.sample = 10;
    word.length = 5;
    return WorkerMessages::audio(Samples, 5, {word});
}

} // namespace

void TestWorkerMessages::audioRoundTrips()
{
    QList<qint16> samples;
    QList<SpeechEvent> events;
    QVERIFY(WorkerMessages::readAudio(validAudio(), samples, events));
    QCOMPARE(samples, QList<qint16>(std::begin(Samples), std::end(Samples)));
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().type, SpeechEvent::Word);
    QCOMPARE(events.first().sample, 10);
    QCOMPARE(events.first().length, 5);
}

void TestWorkerMessages::brokenAudioIsRefused_data()
{
    QTest::addColumn<QByteArray>("payload");
    const QByteArray valid = validAudio();
    QByteArray forgedCount = valid;
    // Writes 0x7fffffff big-endian over the first four bytes, where the row name places the event
    // count, so readAudio must refuse a count the payload cannot hold.
    qToBigEndian<quint32>(0x7fffffff, forgedCount.data());
    QByteArray unknownType = valid;
    // The row name places the first event's type in bytes 4 to 7; the test expects readAudio to
    // know no type 9.
    qToBigEndian<qint32>(9, unknownType.data() + 4);
    QTest::newRow("event count far past the payload") << forgedCount;
    QTest::newRow("unknown event type") << unknownType;
    QTest::newRow("cut short") << valid.chopped(1);
    // Both one byte fewer and one byte more must fail, so readAudio has to consume a payload
    // exactly.
    QTest::newRow("bytes after the end") << valid + 'x';
    QTest::newRow("empty") << QByteArray();
}

void TestWorkerMessages::brokenAudioIsRefused()
{
    QFETCH(QByteArray, payload);
    QList<qint16> samples;
    QList<SpeechEvent> events;
    QVERIFY(!WorkerMessages::readAudio(payload, samples, events));
}

QTEST_GUILESS_MAIN(TestWorkerMessages)

#include "tst_workermessages.moc"
