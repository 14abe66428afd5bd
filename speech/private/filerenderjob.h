#pragma once

#include "synthesisjob.h"

#include <QMutex>
#include <functional>

class Resampler;
class SpFileStream;

// A text rendered into a wave file as fast as the engine goes: resampled to the
// file's rate and written as it comes, so memory stays small whatever the length.
class FileRenderJob : public SynthesisJob
{
public:
    FileRenderJob(TextToSpeechEngine &engine, const QString &text, const SynthesisSettings &settings, double gain,
                  SpFileStream *stream, int fileRate);
    ~FileRenderJob() override;

    // Both are called on the synthesis thread: `progress` with the percentage of the
    // text rendered whenever it grows, `finished` once at the end.
    void setNotifiers(std::function<void(int)> progress, std::function<void()> finished);

    // The failure that ended the rendering; empty when it succeeded.
    QString error() const;

    bool deliver(const qint16 *samples, qsizetype count, QList<SpeechEvent> &events) override;

protected:
    void finish(const QString &error) override;

private:
    void write(QList<qint16> &samples);

    double m_gain;
    SpFileStream *m_stream;
    std::unique_ptr<Resampler> m_resampler;
    int m_percent = 0;
    std::function<void(int)> m_progress;
    std::function<void()> m_finished;
    mutable QMutex m_mutex;
    QString m_error;
};
