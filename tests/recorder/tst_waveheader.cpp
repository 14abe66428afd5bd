/*
 * Checks WaveHeader::read against RIFF files built in memory chunk by chunk and read through a
 * QBuffer. An accepted file yields its rate, channel count and data size, and leaves the device at
 * the first audio byte, which audio() marks with 'A'. A refused file throws LecternError with a
 * message naming the file passed to read and stating the cause. riff() wraps chunks, fmt() and
 * extensibleFmt() build format chunks, and chunk() sizes and pads each.
 */
#include "lecternerror.h"
#include "littleendian.h"
#include "testenvironment.h"
#include "waveheader.h"

#include <QBuffer>
#include <QtEndian>

// Reading the header of the wave file the recorder encodes.
class TestWaveHeader : public QObject
{
    Q_OBJECT

private slots:
    void readsFormatAndAudioData_data();
    void readsFormatAndAudioData();
    void refusesWhatIsNot16BitPcm_data();
    void refusesWhatIsNot16BitPcm();
};

namespace {

// Writes id, a little-endian size and the body, padding an odd body to an even length; the pad is
// not counted in the size. A claimedSize of 0 means the real size, so only non-zero values can
// claim a different one.
QByteArray chunk(const QByteArray &id, const QByteArray &body, quint32 claimedSize = 0)
{
    QByteArray bytes = id + le32(claimedSize ? claimedSize : quint32(body.size())) + body;
    if (body.size() % 2)
        bytes += '\0';
    return bytes;
}

// A 16-byte body. Tags other than 1, such as 3, pass through so that refusals can be tested.
QByteArray fmt(int tag, int channels, quint32 rate, int bits)
{
    const int block = channels * bits / 8;
    return chunk("fmt ", le16(tag) + le16(channels) + le32(rate) + le32(rate * block) + le16(block) + le16(bits));
}

// The extensible form, as sox and others write for more channels or bits.
QByteArray extensibleFmt(int subFormat, int channels, quint32 rate, int bits)
{
    // mid(8) keeps the 16-byte body with tag 0xFFFE. The 22 counts what follows: valid bits (2),
    // channel mask 0 (4), the sub-format code (2) and 14 more bytes, for a 40-byte body.
    const QByteArray basic = fmt(0xFFFE, channels, rate, bits).mid(8);
    const QByteArray guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    return chunk("fmt ", basic + le16(22) + le16(bits) + le32(0) + le16(subFormat) + guidTail);
}

QByteArray riff(const QByteArray &chunks)
{
    // The RIFF size counts the 4-byte WAVE tag plus the chunks.
    return "RIFF" + le32(quint32(chunks.size() + 4)) + "WAVE" + chunks;
}

// Audio data whose first byte is 'A', so the reader's place after the header shows.
QByteArray audio(int size)
{
    QByteArray bytes(size, '\x11');
    // An empty body has no first byte to mark.
    if (size)
        bytes[0] = 'A';
    return bytes;
}

} // namespace

void TestWaveHeader::readsFormatAndAudioData_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<qint64>("dataSize");

    QTest::newRow("mono 44.1 kHz") << riff(fmt(1, 1, 44100, 16) + chunk("data", audio(100))) << 44100 << 1 << qint64(100);
    QTest::newRow("stereo 48 kHz") << riff(fmt(1, 2, 48000, 16) + chunk("data", audio(400))) << 48000 << 2 << qint64(400);
    QTest::newRow("extensible PCM") << riff(extensibleFmt(1, 2, 44100, 16) + chunk("data", audio(8))) << 44100 << 2 << qint64(8);
    // LIST's 3-byte body is followed by a pad byte that must be skipped to find fmt.
    QTest::newRow("odd-sized chunk before, padded") << riff(chunk("LIST", "abc") + fmt(1, 1, 22050, 16) + chunk("data", audio(6)))
                                                    << 22050 << 1 << qint64(6);
    QTest::newRow("odd audio size") << riff(fmt(1, 1, 44100, 16) + chunk("data", audio(7))) << 44100 << 1 << qint64(7);
    QTest::newRow("no audio") << riff(fmt(1, 1, 44100, 16) + chunk("data", {})) << 44100 << 1 << qint64(0);
    // 0xFFFFFFFF is reported as the 10 bytes present, while a claim of 1000 beyond the file is
    // reported as claimed.
    QTest::newRow("length left open") << riff(fmt(1, 1, 44100, 16) + chunk("data", audio(10), 0xFFFFFFFF))
                                      << 44100 << 1 << qint64(10);
    // A file cut short: its conversion meets the end early and says so.
    QTest::newRow("size claimed beyond the file") << riff(fmt(1, 1, 44100, 16) + chunk("data", audio(10), 1000))
                                                  << 44100 << 1 << qint64(1000);
}

void TestWaveHeader::readsFormatAndAudioData()
{
    QFETCH(QByteArray, file);
    QBuffer device(&file);
    QVERIFY(device.open(QIODevice::ReadOnly));

    const WaveHeader header = WaveHeader::read(device, QStringLiteral("temp.wav"));

    QTEST(header.sampleRate, "sampleRate");
    QTEST(header.channels, "channels");
    QTEST(header.dataSize, "dataSize");
    // peek leaves the device in place, showing it sits at the first audio byte.
    if (header.dataSize > 0)
        QCOMPARE(device.peek(1), QByteArray("A"));
}

void TestWaveHeader::refusesWhatIsNot16BitPcm_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("cause");

    const QByteArray data = chunk("data", audio(100));
    // Both fail at the opening RIFF WAVE check.
    QTest::newRow("empty file") << QByteArray() << "it does not begin with a RIFF WAVE header";
    QTest::newRow("text") << QByteArray("Hello, this is not a wave file at all.") << "it does not begin with a RIFF WAVE header";
    QTest::newRow("8-bit") << riff(fmt(1, 1, 44100, 8) + data) << "its samples have 8 bits";
    // Extensible chunks are judged by sub-format and bits as plain ones are.
    QTest::newRow("24-bit") << riff(extensibleFmt(1, 2, 44100, 24) + data) << "its samples have 24 bits";
    QTest::newRow("float") << riff(fmt(3, 1, 44100, 32) + data) << "its audio is in format 0x0003, not PCM";
    QTest::newRow("extensible float") << riff(extensibleFmt(3, 1, 44100, 32) + data) << "its audio is in format 0x0003, not PCM";
    QTest::newRow("three channels") << riff(fmt(1, 3, 44100, 16) + data) << "it has 3 channels, and an MP3 file holds one or two";
    QTest::newRow("no channels") << riff(fmt(1, 0, 44100, 16) + data) << "it has 0 channels, and an MP3 file holds one or two";
    QTest::newRow("no rate") << riff(fmt(1, 1, 0, 16) + data) << "its sample rate is 0 Hz";
    // Here the chunk claims and holds 4 bytes; in the next row it claims 16 but the file ends
    // after 8.
    QTest::newRow("short format") << riff(chunk("fmt ", le16(1) + le16(1)) + data) << "its format chunk is too short";
    QTest::newRow("format cut short") << riff(chunk("fmt ", le16(1) + le16(1) + le32(44100), 16)) << "its format chunk is cut short";
    // A data chunk before fmt is refused, not skipped.
    QTest::newRow("audio before format") << riff(data + fmt(1, 1, 44100, 16)) << "its audio data comes before its format chunk";
    QTest::newRow("no format") << riff(chunk("LIST", "info")) << "it has no format chunk";
    QTest::newRow("no audio chunk") << riff(fmt(1, 1, 44100, 16)) << "it has no audio data chunk";
}

void TestWaveHeader::refusesWhatIsNot16BitPcm()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, cause);
    QBuffer device(&file);
    QVERIFY(device.open(QIODevice::ReadOnly));

    try {
        WaveHeader::read(device, QStringLiteral("temp.wav"));
        // Reaching this line means the header was accepted; only a LecternError counts as refusal.
        QFAIL("the header was accepted");
    } catch (const LecternError &error) {
        // The cause sits between the given file name and a final full stop.
        QCOMPARE(error.message(), QStringLiteral("temp.wav is not a 16-bit PCM WAVE file: %1.").arg(cause));
    }
}

LECTERN_TEST_MAIN(TestWaveHeader, NeedsNothing)

#include "tst_waveheader.moc"
