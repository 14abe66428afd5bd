#pragma once

#include <QList>

typedef struct soxr *soxr_t;

// High-quality sample-rate conversion of 16-bit mono audio (libsoxr), for playback and
// for files alike. Failing calls throw LecternError.
class Resampler
{
public:
    Resampler(double inputRate, double outputRate);
    ~Resampler();
    Resampler(const Resampler &) = delete;
    Resampler &operator=(const Resampler &) = delete;

    // Appends the converted `samples` to `out`; the converter keeps a short history.
    void process(const qint16 *samples, qsizetype count, QList<qint16> &out);
    // Appends what the converter still holds, at the end of the audio.
    void flush(QList<qint16> &out);

private:
    void run(const qint16 *samples, qsizetype count, QList<qint16> &out);

    soxr_t m_soxr = nullptr;
    double m_ratio = 1;
};
