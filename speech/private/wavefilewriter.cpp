/*
 * Streams 16-bit mono PCM into a QSaveFile. The constructor writes a header with a zero data size,
 * and write() appends samples and counts their bytes. commit() rewinds, rewrites the header with
 * the final sizes and puts the file in place. Every failure throws LecternError naming the file.
 */
#include "wavefilewriter.h"

#include "lecternerror.h"

#include <QtEndian>

namespace {

constexpr int HeaderBytes = 44;
// RIFF sizes are 32-bit: the data chunk must leave room for the rest of the header.
constexpr quint64 MaxDataBytes = 0xffffffffULL - (HeaderBytes - 8);

template<typename T>
void appendLittleEndian(QByteArray &bytes, T value)
{
    // Header fields come out little-endian whatever the host's byte order.
    const T little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

} // namespace

WaveFileWriter::WaveFileWriter(const QString &fileName, int sampleRate)
    : m_file(fileName)
    , m_sampleRate(sampleRate)
{
    // Unbuffered: a write that fails (a full disk) fails at once, with its cause.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(QStringLiteral("Cannot create the file %1"));
    // Both sizes are zero at this point; commit() overwrites them once the data length is known.
    writeHeader();
}

void WaveFileWriter::write(const qint16 *samples, qsizetype count)
{
    const qint64 bytes = count * qint64(sizeof(qint16));
    // The check comes before the write, so the 32-bit counter never wraps. For example, 10 samples
    // add 20 bytes.
    if (m_dataBytes + quint64(bytes) > MaxDataBytes)
        throw LecternError(QStringLiteral("The speech is too long for the wave file %1 (over 4 GB)").arg(fileName()));
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "wave samples are written in host order");
    writeAll(reinterpret_cast<const char *>(samples), bytes);
    // Counted only after the whole block is written, since a failed write throws before this line.
    m_dataBytes += quint32(bytes);
}

void WaveFileWriter::commit()
{
    if (!m_file.seek(0))
        fail(QStringLiteral("Cannot write the file %1"));
    writeHeader();
    // The header is rewritten first, because QSaveFile replaces the named file only when commit
    // succeeds.
    if (!m_file.commit())
        fail(QStringLiteral("Cannot save the file %1"));
}

void WaveFileWriter::writeHeader()
{
    constexpr quint16 channels = 1;
    constexpr quint16 bitsPerSample = 16;
    constexpr quint16 blockAlign = channels * bitsPerSample / 8;
    QByteArray header;
    header.reserve(HeaderBytes);
    header.append("RIFF");
    appendLittleEndian<quint32>(header, HeaderBytes - 8 + m_dataBytes);
    header.append("WAVEfmt ");
    appendLittleEndian<quint32>(header, 16);
    appendLittleEndian<quint16>(header, 1); // PCM
    appendLittleEndian<quint16>(header, channels);
    appendLittleEndian<quint32>(header, quint32(m_sampleRate));
    // Byte rate: for 22050 Hz mono 16-bit audio, 22050 × 2 = 44100 bytes a second.
    appendLittleEndian<quint32>(header, quint32(m_sampleRate) * blockAlign);
    appendLittleEndian<quint16>(header, blockAlign);
    appendLittleEndian<quint16>(header, bitsPerSample);
    header.append("data");
    appendLittleEndian<quint32>(header, m_dataBytes);
    writeAll(header.constData(), header.size());
}

// A write cut short (the disk filled up) reports no cause; the write of the rest fails
// with it.
void WaveFileWriter::writeAll(const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 written = m_file.write(data, size);
        // Zero counts as a failure too, so the loop cannot spin on a device that takes nothing.
        if (written <= 0)
            fail(QStringLiteral("Cannot write the file %1"));
        data += written;
        size -= written;
    }
}

void WaveFileWriter::fail(const QString &what) const
{
    throw LecternError(what.arg(fileName()) + QStringLiteral(": ") + m_file.errorString());
}
