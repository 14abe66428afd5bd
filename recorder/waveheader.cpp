#include "waveheader.h"

#include "lecternerror.h"

#include <QIODevice>
#include <QtEndian>

#include <limits>

namespace {

constexpr quint16 formatPcm = 0x0001;
constexpr quint16 formatExtensible = 0xFFFE;
// A "fmt " chunk: format, channels, rate, bytes per second, block size, bits.
constexpr qint64 basicFormatSize = 16;
// WAVE_FORMAT_EXTENSIBLE adds 8 bytes before its sub-format, whose first two bytes are the format.
constexpr qint64 subFormatOffset = 24;

struct ChunkHeader
{
    QByteArray id;
    quint32 size = 0;
};

[[noreturn]] void refuse(const QString &name, const QString &cause)
{
    throw LecternError(QStringLiteral("%1 is not a 16-bit PCM WAVE file: %2.").arg(name, cause));
}

bool readChunkHeader(QIODevice &device, ChunkHeader &chunk)
{
    const QByteArray bytes = device.read(8);
    if (bytes.size() < 8)
        return false;
    chunk.id = bytes.left(4);
    chunk.size = qFromLittleEndian<quint32>(bytes.constData() + 4);
    return true;
}

// Chunks are padded to an even size.
bool skipChunk(QIODevice &device, const ChunkHeader &chunk)
{
    const qint64 size = qint64(chunk.size) + (chunk.size & 1);
    return device.seek(device.pos() + size);
}

void readFormat(QIODevice &device, const ChunkHeader &chunk, const QString &name, WaveHeader &header)
{
    if (chunk.size < basicFormatSize)
        refuse(name, QStringLiteral("its format chunk is too short"));
    const qint64 start = device.pos();
    // Only the fields read here, whatever size the chunk claims.
    const qint64 wanted = qMin<qint64>(chunk.size, subFormatOffset + 2);
    const QByteArray format = device.read(wanted);
    if (format.size() < wanted)
        refuse(name, QStringLiteral("its format chunk is cut short"));
    const char *bytes = format.constData();
    quint16 tag = qFromLittleEndian<quint16>(bytes);
    if (tag == formatExtensible && format.size() >= subFormatOffset + 2)
        tag = qFromLittleEndian<quint16>(bytes + subFormatOffset);
    const int channels = qFromLittleEndian<quint16>(bytes + 2);
    const quint32 sampleRate = qFromLittleEndian<quint32>(bytes + 4);
    const int bits = qFromLittleEndian<quint16>(bytes + 14);

    if (tag != formatPcm)
        refuse(name, QStringLiteral("its audio is in format 0x%1, not PCM").arg(tag, 4, 16, QLatin1Char('0')));
    if (bits != 16)
        refuse(name, QStringLiteral("its samples have %1 bits").arg(bits));
    if (channels < 1 || channels > 2)
        refuse(name, QStringLiteral("it has %1 channels, and an MP3 file holds one or two").arg(channels));
    if (sampleRate == 0 || sampleRate > quint32(std::numeric_limits<int>::max()))
        refuse(name, QStringLiteral("its sample rate is %1 Hz").arg(sampleRate));
    header.channels = channels;
    header.sampleRate = int(sampleRate);
    device.seek(start + chunk.size + (chunk.size & 1));
}

} // namespace

WaveHeader WaveHeader::read(QIODevice &device, const QString &name)
{
    const QByteArray riff = device.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        refuse(name, QStringLiteral("it does not begin with a RIFF WAVE header"));

    WaveHeader header;
    ChunkHeader chunk;
    while (readChunkHeader(device, chunk)) {
        if (chunk.id == "fmt ") {
            readFormat(device, chunk, name, header);
        } else if (chunk.id == "data") {
            if (header.channels == 0)
                refuse(name, QStringLiteral("its audio data comes before its format chunk"));
            // A writer that streams leaves the length open (all ones): the data runs to the
            // end. Any other length is taken at its word, so a file cut short is found out.
            header.dataSize = chunk.size == 0xFFFFFFFF ? device.size() - device.pos() : qint64(chunk.size);
            return header;
        } else if (!skipChunk(device, chunk)) {
            break;
        }
    }
    refuse(name, header.channels == 0 ? QStringLiteral("it has no format chunk")
                                      : QStringLiteral("it has no audio data chunk"));
}
