/*
 * Streams one text's synthesised audio into a file. Each block delivered on the synthesis thread
 * is resampled to the file's rate, scaled by the gain and written at once, and progress comes from
 * the furthest text position its events reach. finish() drains the resampler and abandons the
 * stream on any failure. It records the error under the mutex for the caller's thread, and only
 * then calls the finished notifier.
 */
#include "filerenderjob.h"

#include "lecternerror.h"
#include "resampler.h"
#include "spfilestream.h"

#include <algorithm>
#include <cmath>

FileRenderJob::FileRenderJob(TextToSpeechEngine &engine, const QString &text, const SynthesisSettings &settings,
                             double gain, SpFileStream *stream, int fileRate)
    : SynthesisJob(engine, text, settings)
    , m_gain(gain)
    , m_stream(stream)
    , m_resampler(std::make_unique<Resampler>(sampleRate(), fileRate))
{
}

FileRenderJob::~FileRenderJob() = default;

void FileRenderJob::setNotifiers(std::function<void(int)> progress, std::function<void()> finished)
{
    m_progress = std::move(progress);
    m_finished = std::move(finished);
}

QString FileRenderJob::error() const
{
    QMutexLocker locker(&m_mutex);
    return m_error;
}

bool FileRenderJob::deliver(const qint16 *samples, qsizetype count, QList<SpeechEvent> &events)
{
    QList<qint16> resampled;
    m_resampler->process(samples, count, resampled);
    write(resampled);

    int reached = 0;
    for (const SpeechEvent &event : std::as_const(events))
        reached = std::max(reached, event.position);
    // Example: an event at position 250 in a 1000-character text gives 25 percent; only a rise is
    // reported.
    const int percent = text().size() > 0 ? int(qint64(reached) * 100 / text().size()) : 0;
    if (percent > m_percent && m_progress) {
        m_percent = percent;
        m_progress(percent);
    }
    return !isCancelled();
}

void FileRenderJob::finish(const QString &error)
{
    QString failure = error;
    if (failure.isEmpty() && isCancelled())
        failure = QStringLiteral("Saving the speech was cut short before the end of the text");
    if (failure.isEmpty()) {
        try {
            QList<qint16> tail;
            m_resampler->flush(tail);
            write(tail);
        } catch (const LecternError &e) {
            failure = e.message();
        }
    }
    if (!failure.isEmpty())
        m_stream->abandon();
    {
        QMutexLocker locker(&m_mutex);
        m_error = failure;
    }
    if (m_finished)
        m_finished();
}

void FileRenderJob::write(QList<qint16> &samples)
{
    if (m_gain < 1) {
        for (qint16 &sample : samples)
            sample = qint16(std::lround(sample * m_gain));
    }
    m_stream->write(samples.constData(), samples.size());
}
