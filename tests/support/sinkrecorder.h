#pragma once

#include <QProcess>
#include <QTemporaryFile>
#include <QVector>

// Records what is played into the test run's null sink, through its monitor, as
// 44.1 kHz 16-bit mono samples.
class SinkRecorder
{
public:
    static constexpr int SampleRate = 44100;

    SinkRecorder();
    ~SinkRecorder();

    // Starts recording; returns once the recorder is running.
    bool start();
    // Stops and returns everything recorded since start().
    QVector<qint16> stop();

    // Root mean square of samples [from, to), 0..32767.
    static double rms(const QVector<qint16> &samples, qsizetype from = 0, qsizetype to = -1);
    // The number of samples in 10 ms windows whose RMS exceeds `threshold`.
    static qsizetype audibleSamples(const QVector<qint16> &samples, double threshold = 200);
    // Index of the first 10 ms window whose RMS exceeds `threshold`, or -1.
    static qsizetype firstAudibleSample(const QVector<qint16> &samples, double threshold = 200);

private:
    QProcess m_process;
    QTemporaryFile m_file;
};
