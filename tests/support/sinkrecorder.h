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
    // Root mean square over the 10 ms windows whose RMS exceeds `threshold`: the level of
    // the speech itself, whatever the length of its pauses.
    static double speechLevel(const QVector<qint16> &samples, double threshold = 200);
    // The largest magnitude of any sample, 0..32768.
    static int peak(const QVector<qint16> &samples);
    // Index of the first 10 ms window whose RMS exceeds `threshold`, or -1.
    static qsizetype firstAudibleSample(const QVector<qint16> &samples, double threshold = 200);
    // Index just past the last 10 ms window whose RMS exceeds `threshold`, or -1.
    static qsizetype lastAudibleSample(const QVector<qint16> &samples, double threshold = 200);

    // How a recording of speech sounds, to compare one hearing of a text with another.
    struct Hearing
    {
        double seconds = 0;            // from the first to the last audible window
        double rms = 0;                // over that stretch
        double highFrequencyShare = 0; // energy of the sample-to-sample change over the energy:
                                       // low for voiced speech, high for clicks and buzz
    };
    static Hearing measure(const QVector<qint16> &samples);

    // Whether the sink stays silent for `ms`, once sound already sent has drained. Runs
    // the event loop meanwhile.
    static bool silentFor(int ms);

    // The largest buffer latency the sound server reports for the streams playing into
    // the test sink, in microseconds; -1 when none plays. Runs the event loop meanwhile.
    static qint64 playbackLatencyUsecs();

private:
    QProcess m_process;
    QTemporaryFile m_file;
};
