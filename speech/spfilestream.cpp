/*
 * Gives a WaveFileWriter a write-only stream interface. Open makes the writer for a fresh file at
 * 44,100 Hz, and write passes samples to it. Close commits the file, or drops it uncommitted after
 * abandon(). The stream is open exactly while a writer exists.
 */
#include "spfilestream.h"

#include "lecternerror.h"
#include "wavefilewriter.h"

#include <utility>

namespace {
constexpr int WaveSampleRate = 44100;
}

SpFileStream::SpFileStream() = default;

SpFileStream::~SpFileStream() = default;

int SpFileStream::FormatType() const
{
    return m_formatType;
}

void SpFileStream::setFormatType(int formatType)
{
    // Any value other than the one supported format throws and leaves the stored format unchanged.
    if (formatType != SAFT44kHz16BitMono)
        throw LecternError(QStringLiteral("Unsupported audio format type %1: only 44,100 Hz 16-bit mono (%2) is available")
                               .arg(formatType).arg(int(SAFT44kHz16BitMono)));
    m_formatType = formatType;
}

void SpFileStream::Open(const QString &fileName, int fileMode, bool doEvents)
{
    Q_UNUSED(doEvents); // a file stream carries no events
    if (fileMode != SSFMCreateForWrite)
        throw LecternError(QStringLiteral("Unsupported file stream mode %1 for %2: only create for writing (%3) is available")
                               .arg(fileMode).arg(fileName).arg(int(SSFMCreateForWrite)));
    // Opening again abandons an unfinished file; its temporary file goes with it.
    m_writer.reset();
    m_abandoned = false;
    m_writer = std::make_unique<WaveFileWriter>(fileName, WaveSampleRate);
}

void SpFileStream::Close()
{
    if (!m_writer)
        return;
    // Moving the writer out first, and clearing the abandon flag with std::exchange, leaves the
    // stream closed and unflagged even when commit throws.
    const std::unique_ptr<WaveFileWriter> writer = std::move(m_writer);
    if (!std::exchange(m_abandoned, false))
        writer->commit();
}

void SpFileStream::abandon()
{
    m_abandoned = true;
}

bool SpFileStream::isOpen() const
{
    return bool(m_writer);
}

void SpFileStream::write(const qint16 *samples, qsizetype count)
{
    if (!m_writer)
        throw LecternError(QStringLiteral("The file stream is not open"));
    m_writer->write(samples, count);
}
