/*
 * Wraps a single-channel, 16-bit soxr resampler at high quality. process() feeds blocks and
 * appends the output to a list, flush() ends the stream so soxr gives out what it still holds, and
 * both throw LecternError on a soxr error.
 */
#include "resampler.h"

#include "lecternerror.h"

#include <soxr.h>

Resampler::Resampler(double inputRate, double outputRate)
    : m_ratio(outputRate / inputRate)
{
    const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_error_t error = nullptr;
    m_soxr = soxr_create(inputRate, outputRate, 1, &error, &io, &quality, nullptr);
    if (error)
        throw LecternError(QStringLiteral("The audio resampler could not start: %1").arg(QString::fromUtf8(error)));
}

Resampler::~Resampler()
{
    soxr_delete(m_soxr);
}

void Resampler::process(const qint16 *samples, qsizetype count, QList<qint16> &out)
{
    if (count > 0)
        run(samples, count, out);
}

void Resampler::flush(QList<qint16> &out)
{
    run(nullptr, 0, out);
}

void Resampler::run(const qint16 *samples, qsizetype count, QList<qint16> &out)
{
    // A null input tells soxr the audio has ended; it then gives out what it holds.
    const size_t room = size_t(double(count) * m_ratio) + 1024;
    size_t consumed = 0;
    for (;;) {
        const qsizetype at = out.size();
        out.resize(at + qsizetype(room));
        size_t used = 0;
        size_t produced = 0;
        const soxr_error_t error = soxr_process(m_soxr, samples ? samples + consumed : nullptr,
                                                samples ? size_t(count) - consumed : 0, &used,
                                                out.data() + at, room, &produced);
        out.resize(at + qsizetype(produced));
        if (error)
            throw LecternError(QStringLiteral("The audio could not be resampled: %1").arg(QString::fromUtf8(error)));
        consumed += used;
        const bool inputLeft = samples && consumed < size_t(count);
        // Ends once all input is used and soxr filled less than the room; a full room may hide
        // more output, so it loops.
        if (!inputLeft && produced < room)
            return;
    }
}
