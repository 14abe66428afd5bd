/*
 * Wraps a sonic stream that changes the speed of 16-bit mono audio: process writes samples in and
 * drains whatever sonic has ready, and flush forces out what it still holds at the end of the
 * audio.
 */
#include "timestretcher.h"

#include "lecternerror.h"

#include <sonic.h>

TimeStretcher::TimeStretcher(int sampleRate, double speed)
    : m_stream(sonicCreateStream(sampleRate, 1))
    , m_speed(speed)
{
    if (!m_stream)
        throw LecternError(QStringLiteral("The speech could not be slowed down: out of memory"));
    sonicSetSpeed(m_stream, float(speed));
}

TimeStretcher::~TimeStretcher()
{
    sonicDestroyStream(m_stream);
}

void TimeStretcher::process(const qint16 *samples, qsizetype count, QList<qint16> &out)
{
    if (count <= 0)
        return;
    sonicWriteShortToStream(m_stream, const_cast<short *>(samples), int(count));
    drain(out);
}

void TimeStretcher::flush(QList<qint16> &out)
{
    sonicFlushStream(m_stream);
    drain(out);
}

void TimeStretcher::drain(QList<qint16> &out)
{
    // Reads until sonic reports nothing available. The output grows by the available count first,
    // then shrinks to what was actually read, and a read of zero or less ends the loop so it
    // cannot spin.
    while (const int available = sonicSamplesAvailable(m_stream)) {
        const qsizetype at = out.size();
        out.resize(at + available);
        const int read = sonicReadShortFromStream(m_stream, out.data() + at, available);
        out.resize(at + read);
        if (read <= 0)
            return;
    }
}
