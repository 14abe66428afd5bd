/*
 * Converts a 16-bit PCM wave file to MP3 through the encoder's stream calls. The wave header is
 * read first. The audio data is then read in chunks of the size the encoder asked for, and each
 * chunk is encoded and written straight to a save file. After the loop the encoder is flushed, its
 * Info tag is written over the start of the output, and only then is the save file committed.
 * Failures throw LecternError; a false from the progress callback returns before the commit, so
 * the save file is discarded when it goes out of scope.
 */
#include "mp3conversion.h"

#include "lecternerror.h"
#include "mp3encoder.h"
#include "waveheader.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <memory>
#include <vector>

namespace {

// The same bit rate is asked for whatever the input's sample rate or channel count.
constexpr uint16_t bitRate = 128;

// Lets the unique_ptr below end the encoder stream however convertWaveToMp3 is left, by return or
// by throw.
struct StreamCloser
{
    void operator()(BeStream *stream) const { beCloseStream(stream); }
};
using EncoderStream = std::unique_ptr<BeStream, StreamCloser>;

BE_CONFIG configFor(const WaveHeader &header)
{
    BE_CONFIG config = {};
    config.dwConfig = BE_CONFIG_MP3;
    config.format.mp3.dwSampleRate = uint32_t(header.sampleRate);
    // WaveHeader::read accepts only one or two channels, so anything not mono is stereo here.
    config.format.mp3.byMode = header.channels == 1 ? BE_MP3_MODE_MONO : BE_MP3_MODE_STEREO;
    config.format.mp3.wBitrate = bitRate;
    return config;
}

void openInput(QFile &input)
{
    if (!input.open(QIODevice::ReadOnly))
        throw LecternError(QStringLiteral("Cannot open %1: %2").arg(input.fileName(), input.errorString()));
}

// Unbuffered, so that a full disk shows at the write that meets it.
void createOutput(QSaveFile &output)
{
    if (!output.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw LecternError(QStringLiteral("Cannot create %1: %2").arg(output.fileName(), output.errorString()));
}

void writeAll(QSaveFile &output, const std::vector<uint8_t> &bytes, uint32_t count, const QString &failure)
{
    // A short write counts as a failure, so a full disk surfaces here with the caller's message.
    if (output.write(reinterpret_cast<const char *>(bytes.data()), count) != qint64(count))
        throw LecternError(failure);
}

// Throws on a short read, then turns bytes / 2 samples from the file's little-endian order into
// host order, in place.
void readChunk(QFile &input, std::vector<int16_t> &samples, qint64 bytes)
{
    if (input.read(reinterpret_cast<char *>(samples.data()), bytes) != bytes)
        throw LecternError(QStringLiteral("Read Error"));
    qFromLittleEndian<int16_t>(samples.data(), bytes / 2, samples.data());
}

// The Info tag takes the place of the stream's first frame, which was kept free for it.
void writeInfoTag(QSaveFile &output, HBE_STREAM stream, std::vector<uint8_t> &buffer)
{
    uint32_t produced = 0;
    if (const BE_ERR error = beInfoTag(stream, buffer.data(), &produced))
        throw LecternError(QStringLiteral("beInfoTag failed %1").arg(error));
    // The save file's position is at the end of the encoded stream, so it is moved back to the
    // frame kept free at the start.
    if (!output.seek(0))
        throw LecternError(QStringLiteral("Write error"));
    writeAll(output, buffer, produced, QStringLiteral("Write error"));
}

void commit(QSaveFile &output)
{
    if (!output.commit())
        throw LecternError(QStringLiteral("Could not save %1: %2").arg(output.fileName(), output.errorString()));
}

} // namespace

bool convertWaveToMp3(const QString &inputFile, const QString &outputFile, const ConversionProgress &progress)
{
    QFile input(inputFile);
    openInput(input);
    // Leaves input at the first byte of audio data, so the loop below reads samples only.
    const WaveHeader header = WaveHeader::read(input, QFileInfo(inputFile).fileName());
    // An MP3 of nothing would replace the user's file with a moment of silence.
    if (header.dataSize == 0)
        throw LecternError(QStringLiteral("%1 holds no sound to convert").arg(QFileInfo(inputFile).fileName()));
    // The output is created only after the header has passed its checks, so a bad input never
    // opens a save file.
    QSaveFile output(outputFile);
    createOutput(output);

    const BE_CONFIG config = configFor(header);
    uint32_t chunkSamples = 0;
    uint32_t bufferSize = 0;
    HBE_STREAM handle = nullptr;
    // The encoder reports how many samples it takes per chunk and the most bytes one call can
    // produce, which size the two buffers below.
    const BE_ERR initError = beInitStream(&config, &chunkSamples, &bufferSize, &handle);
    // The handle is owned before the error check, so a handle set by a failing init is still
    // closed when the throw unwinds.
    const EncoderStream stream(handle);
    if (initError != BE_ERR_SUCCESSFUL)
        throw LecternError(QStringLiteral("Error opening encoding stream %1").arg(initError));

    std::vector<uint8_t> mp3(bufferSize);
    std::vector<int16_t> samples(chunkSamples);
    const qint64 total = header.dataSize;
    qint64 done = 0;
    // Reporting 0 before any reading lets the caller abandon the conversion before the first
    // chunk.
    if (!progress(done, total))
        return false;
    while (done != total) {
        // chunkSamples counts 16-bit samples of two bytes each; e.g. with chunkSamples 1152 and
        // 1000 bytes left, n is 1000 rather than 2304.
        const qint64 n = qMin<qint64>(2 * qint64(chunkSamples), total - done);
        readChunk(input, samples, n);
        uint32_t produced = 0;
        // n / 2 is the count of 16-bit values in the chunk, the channels' samples counted
        // together.
        if (const BE_ERR error = beEncodeChunk(stream.get(), uint32_t(n / 2), samples.data(), mp3.data(), &produced))
            throw LecternError(QStringLiteral("beEncodeChunk failed %1").arg(error));
        writeAll(output, mp3, produced, QStringLiteral("Write Error"));
        done += n;
        if (!progress(done, total))
            return false;
    }

    uint32_t produced = 0;
    // Flushes the frames the encoder still holds, which must reach the file before the Info tag is
    // made.
    if (const BE_ERR error = beDeinitStream(stream.get(), mp3.data(), &produced))
        throw LecternError(QStringLiteral("beExitStream failed %1").arg(error));
    writeAll(output, mp3, produced, QStringLiteral("Write error"));
    // The mp3 buffer is reused for the tag.
    writeInfoTag(output, stream.get(), mp3);
    commit(output);
    return true;
}
