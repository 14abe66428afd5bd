/*
 * Each test opens a stream with beInitStream, which reports how many samples a chunk takes and how
 * large the output buffer must be, and a Stream guard closes it. Encoding goes chunk by chunk
 * through beEncodeChunk and ends with beDeinitStream, after which beInfoTag may be asked for. The
 * tests check the sizes reported, the refusal of impossible configurations and of calls out of
 * order, and the length of the stream mpg123 decodes.
 */
#include "mp3encoder.h"
#include "testenvironment.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtMath>

#include <vector>

// The encoder layer over LAME: what it asks for, how it refuses, and that what it
// writes is an MP3 stream another decoder (mpg123) plays back at the right length.
class TestMp3Encoder : public QObject
{
    Q_OBJECT

private slots:
    void chunkAndBufferSizes_data();
    void chunkAndBufferSizes();
    void refusesImpossibleConfigurations_data();
    void refusesImpossibleConfigurations();
    void refusesMisuseOfAStream();
    void streamDecodesToTheSamplesGiven_data();
    void streamDecodesToTheSamplesGiven();
};

namespace {

BE_CONFIG mp3Config(uint32_t rate, uint8_t mode, uint16_t bitrate)
{
    // Every field not set below stays zero.
    BE_CONFIG config = {};
    config.dwConfig = BE_CONFIG_MP3;
    config.format.mp3.dwSampleRate = rate;
    config.format.mp3.byMode = mode;
    config.format.mp3.wBitrate = bitrate;
    return config;
}

struct Stream
{
    HBE_STREAM handle = nullptr;
    // beCloseStream(nullptr) succeeds, so the guard also serves when beInitStream failed and left
    // the handle null.
    ~Stream() { beCloseStream(handle); }
};

// A 440 Hz tone of `frames` sample frames, the same in every channel.
std::vector<int16_t> tone(int frames, int channels, int rate)
{
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        // An amplitude of 12000 stays well inside int16's range; at 44100 Hz, sample 25 is about a
        // quarter of a 440 Hz period in and gives nearly 12000.
        const auto value = int16_t(12000 * qSin(2 * M_PI * 440 * i / rate));
        // Sample values are interleaved, one per channel for each frame.
        samples.insert(samples.end(), channels, value);
    }
    return samples;
}

// Encodes `samples` as the layer's users do: chunk by chunk, then the last bytes,
// then the Info tag over the first frame.
QByteArray encode(const BE_CONFIG &config, const std::vector<int16_t> &samples)
{
    Stream stream;
    uint32_t chunk = 0, bufferSize = 0;
    if (beInitStream(&config, &chunk, &bufferSize, &stream.handle) != BE_ERR_SUCCESSFUL)
        return {};
    std::vector<uint8_t> buffer(bufferSize);
    QByteArray mp3;
    uint32_t produced = 0;
    // chunk counts sample values, not frames: 44100 mono frames with a chunk of 1152 make 38 full
    // chunks and a last one of 324.
    for (size_t done = 0; done < samples.size(); done += chunk) {
        const auto n = uint32_t(qMin<size_t>(chunk, samples.size() - done));
        if (beEncodeChunk(stream.handle, n, samples.data() + done, buffer.data(), &produced) != BE_ERR_SUCCESSFUL)
            return {};
        mp3.append(reinterpret_cast<const char *>(buffer.data()), produced);
    }
    // Ending the stream flushes what the encoder still holds.
    if (beDeinitStream(stream.handle, buffer.data(), &produced) != BE_ERR_SUCCESSFUL)
        return {};
    mp3.append(reinterpret_cast<const char *>(buffer.data()), produced);
    // beInfoTag is refused until the stream is ended, so it comes after beDeinitStream.
    if (beInfoTag(stream.handle, buffer.data(), &produced) != BE_ERR_SUCCESSFUL)
        return {};
    // The tag overwrites the first bytes in place, leaving the stream's length unchanged.
    mp3.replace(0, qsizetype(produced), QByteArrayView(reinterpret_cast<const char *>(buffer.data()), qsizetype(produced)));
    return mp3;
}

} // namespace

void TestMp3Encoder::chunkAndBufferSizes_data()
{
    QTest::addColumn<uint32_t>("rate");
    QTest::addColumn<uint8_t>("mode");
    QTest::addColumn<uint32_t>("samples");
    QTest::addColumn<uint32_t>("bufferSize");
    // LAME's worst case for a frame: 1.25 bytes a sample plus 7,200.
    QTest::newRow("MPEG-1 mono") << 44100u << uint8_t(BE_MP3_MODE_MONO) << 1152u << 8640u;
    // Stereo's chunk is 2304 values, 1152 per channel, and its buffer is still 8640, since the
    // bound counts samples per channel.
    QTest::newRow("MPEG-1 stereo") << 48000u << uint8_t(BE_MP3_MODE_STEREO) << 2304u << 8640u;
    QTest::newRow("MPEG-1 dual channel") << 32000u << uint8_t(BE_MP3_MODE_DUALCHANNEL) << 2304u << 8640u;
    // MPEG-2 frames hold 576 samples: 576 × 1.25 + 7200 = 7920.
    QTest::newRow("MPEG-2 mono") << 22050u << uint8_t(BE_MP3_MODE_MONO) << 576u << 7920u;
}

void TestMp3Encoder::chunkAndBufferSizes()
{
    QFETCH(uint32_t, rate);
    QFETCH(uint8_t, mode);
    const BE_CONFIG config = mp3Config(rate, mode, 128);
    Stream stream;
    uint32_t samples = 0, bufferSize = 0;
    QCOMPARE(beInitStream(&config, &samples, &bufferSize, &stream.handle), BE_ERR_SUCCESSFUL);
    QVERIFY(stream.handle);
    QTEST(samples, "samples");
    QTEST(bufferSize, "bufferSize");
}

void TestMp3Encoder::refusesImpossibleConfigurations_data()
{
    QTest::addColumn<uint32_t>("kind");
    QTest::addColumn<uint32_t>("rate");
    QTest::addColumn<uint8_t>("mode");
    QTest::addColumn<uint16_t>("bitrate");
    QTest::addColumn<BE_ERR>("error");
    // Kind 0 in the other rows is the MP3 form, so in those only the named parameter is wrong.
    QTest::newRow("not the MP3 form") << 256u << 44100u << uint8_t(BE_MP3_MODE_MONO) << uint16_t(128) << BE_ERR_INVALID_FORMAT;
    QTest::newRow("rate MP3 cannot hold") << 0u << 96000u << uint8_t(BE_MP3_MODE_MONO) << uint16_t(128) << BE_ERR_INVALID_FORMAT_PARAMETERS;
    QTest::newRow("no rate") << 0u << 0u << uint8_t(BE_MP3_MODE_MONO) << uint16_t(128) << BE_ERR_INVALID_FORMAT_PARAMETERS;
    QTest::newRow("unknown mode") << 0u << 44100u << uint8_t(7) << uint16_t(128) << BE_ERR_INVALID_FORMAT_PARAMETERS;
    // 100 lies between the allowed steps 96 and 112.
    QTest::newRow("bit rate between steps") << 0u << 44100u << uint8_t(BE_MP3_MODE_MONO) << uint16_t(100) << BE_ERR_INVALID_FORMAT_PARAMETERS;
    // 22050 Hz is an MPEG-2 rate, whose bit rates end at 160, so 320 is refused.
    QTest::newRow("MPEG-1 bit rate at an MPEG-2 rate") << 0u << 22050u << uint8_t(BE_MP3_MODE_MONO) << uint16_t(320) << BE_ERR_INVALID_FORMAT_PARAMETERS;
}

void TestMp3Encoder::refusesImpossibleConfigurations()
{
    QFETCH(uint32_t, kind);
    QFETCH(uint32_t, rate);
    QFETCH(uint8_t, mode);
    QFETCH(uint16_t, bitrate);
    BE_CONFIG config = mp3Config(rate, mode, bitrate);
    config.dwConfig = kind;
    uint32_t samples = 0, bufferSize = 0;
    // The handle starts non-null so that a null afterwards shows the failed call cleared it.
    HBE_STREAM handle = reinterpret_cast<HBE_STREAM>(&config);
    QTEST(beInitStream(&config, &samples, &bufferSize, &handle), "error");
    QCOMPARE(handle, nullptr);
}

void TestMp3Encoder::refusesMisuseOfAStream()
{
    const BE_CONFIG config = mp3Config(44100, BE_MP3_MODE_MONO, 128);
    Stream stream;
    uint32_t chunk = 0, bufferSize = 0;
    QCOMPARE(beInitStream(&config, &chunk, &bufferSize, &stream.handle), BE_ERR_SUCCESSFUL);
    // One sample more than a chunk, for the too-many check.
    std::vector<int16_t> samples(chunk + 1);
    std::vector<uint8_t> buffer(bufferSize);
    uint32_t produced = 0;

    QCOMPARE(beInitStream(nullptr, &chunk, &bufferSize, &stream.handle), BE_ERR_INVALID_ARGUMENT);
    QCOMPARE(beEncodeChunk(nullptr, chunk, samples.data(), buffer.data(), &produced), BE_ERR_INVALID_HANDLE);
    QCOMPARE(beEncodeChunk(stream.handle, chunk, nullptr, buffer.data(), &produced), BE_ERR_INVALID_ARGUMENT);
    QCOMPARE(beEncodeChunk(stream.handle, chunk + 1, samples.data(), buffer.data(), &produced), BE_ERR_TOO_MANY_SAMPLES);
    // Asking for the Info tag before the stream is ended is refused.
    QCOMPARE(beInfoTag(stream.handle, buffer.data(), &produced), BE_ERR_STREAM_NOT_FINISHED);
    QCOMPARE(beDeinitStream(stream.handle, buffer.data(), &produced), BE_ERR_SUCCESSFUL);
    // Once ended, the stream refuses further encoding and a second ending, but it stays open until
    // Stream's destructor closes it.
    QCOMPARE(beEncodeChunk(stream.handle, chunk, samples.data(), buffer.data(), &produced), BE_ERR_STREAM_FINISHED);
    QCOMPARE(beDeinitStream(stream.handle, buffer.data(), &produced), BE_ERR_STREAM_FINISHED);
    QCOMPARE(beDeinitStream(nullptr, buffer.data(), &produced), BE_ERR_INVALID_HANDLE);
    QCOMPARE(beCloseStream(nullptr), BE_ERR_SUCCESSFUL);
}

void TestMp3Encoder::streamDecodesToTheSamplesGiven_data()
{
    QTest::addColumn<uint32_t>("rate");
    QTest::addColumn<uint8_t>("mode");
    QTest::addColumn<int>("frames");
    QTest::newRow("mono 44.1 kHz") << 44100u << uint8_t(BE_MP3_MODE_MONO) << 44100;
    // 30001 frames is no multiple of the chunk, so the last chunk is short.
    QTest::newRow("stereo 48 kHz") << 48000u << uint8_t(BE_MP3_MODE_STEREO) << 30001;
    QTest::newRow("mono 22.05 kHz") << 22050u << uint8_t(BE_MP3_MODE_MONO) << 10000;
    QTest::newRow("less than a frame") << 44100u << uint8_t(BE_MP3_MODE_MONO) << 100;
    // Even no samples must still give a stream that decodes to no bytes.
    QTest::newRow("nothing") << 44100u << uint8_t(BE_MP3_MODE_MONO) << 0;
}

// The Info tag tells the decoder the encoder's delay and padding, so the decoded
// stream has exactly as many samples as went in, at the given rate and channels.
void TestMp3Encoder::streamDecodesToTheSamplesGiven()
{
    QFETCH(uint32_t, rate);
    QFETCH(uint8_t, mode);
    QFETCH(int, frames);
    // Stereo and dual channel both have two channels.
    const int channels = mode == BE_MP3_MODE_MONO ? 1 : 2;
    const QByteArray mp3 = encode(mp3Config(rate, mode, 128), tone(frames, channels, int(rate)));
    QVERIFY(!mp3.isEmpty());

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("tone.mp3")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(mp3);
    file.close();
    QProcess mpg123;
    // -q keeps mpg123 quiet and -s writes the decoded samples raw to standard output.
    mpg123.start(QStringLiteral("mpg123"), {QStringLiteral("-q"), QStringLiteral("-s"), file.fileName()});
    QVERIFY(mpg123.waitForFinished(30000));
    const QByteArray decoded = mpg123.readAllStandardOutput();
    QCOMPARE(mpg123.exitCode(), 0);
    // Two bytes per 16-bit sample: 30001 stereo frames decode to 30001 × 2 × 2 = 120004 bytes.
    QCOMPARE(decoded.size(), qsizetype(frames) * channels * 2);
}

LECTERN_TEST_MAIN(TestMp3Encoder, NeedsNothing)

#include "tst_mp3encoder.moc"
