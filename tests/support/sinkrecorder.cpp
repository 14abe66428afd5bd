/*
 * Records the test sink's monitor with parecord into a temporary file as raw mono 16-bit samples.
 * The samples are then analysed in 10 ms windows for loudness, peak, where sound begins and ends,
 * and a summary of how it sounds. Static helpers also wait for silence and read stream latencies
 * from pactl.
 */
#include "sinkrecorder.h"

#include "testenvironment.h"

#include <QRegularExpression>
#include <QTest>
#include <cmath>

namespace {
// 44100 / 100 gives 441 samples per window.
constexpr qsizetype Window = SinkRecorder::SampleRate / 100;
}

SinkRecorder::SinkRecorder() = default;

SinkRecorder::~SinkRecorder()
{
    // A parecord still running when the object goes is killed and waited for, so the process does
    // not outlive it.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool SinkRecorder::start()
{
    if (!m_file.open())
        return false;
    m_process.setProgram(QStringLiteral("parecord"));
    m_process.setArguments({
        QStringLiteral("--device=%1.monitor").arg(TestEnvironment::sinkName()),
        QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
        QStringLiteral("--rate=%1").arg(SampleRate), QStringLiteral("--channels=1"),
        QStringLiteral("--latency-msec=10"),
        m_file.fileName(),
    });
    m_process.start();
    if (!m_process.waitForStarted())
        return false;
    // parecord connects asynchronously; the null sink's monitor always carries sound
    // (silence at least), so the recording grows once parecord is attached.
    return QTest::qWaitFor([this] { return m_process.state() != QProcess::Running || m_file.size() > 0; }, 5000)
           && m_process.state() == QProcess::Running;
}

QVector<qint16> SinkRecorder::stop()
{
    m_process.terminate();
    m_process.waitForFinished(5000);
    // Reads the file from its start; with --raw it holds only 16-bit samples, and the integer
    // division drops an odd trailing byte.
    m_file.seek(0);
    const QByteArray bytes = m_file.readAll();
    QVector<qint16> samples(bytes.size() / 2);
    if (!samples.isEmpty())
        memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

double SinkRecorder::rms(const QVector<qint16> &samples, qsizetype from, qsizetype to)
{
    // A negative or too-large end means the end of the samples; an empty range gives 0 instead of
    // dividing by zero.
    if (to < 0 || to > samples.size())
        to = samples.size();
    if (from >= to)
        return 0;
    double sum = 0;
    for (qsizetype i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(to - from));
}

qsizetype SinkRecorder::audibleSamples(const QVector<qint16> &samples, double threshold)
{
    qsizetype audible = 0;
    // Only whole windows count, so a tail of fewer than 441 samples is ignored.
    for (qsizetype at = 0; at + Window <= samples.size(); at += Window) {
        if (rms(samples, at, at + Window) > threshold)
            audible += Window;
    }
    return audible;
}

double SinkRecorder::speechLevel(const QVector<qint16> &samples, double threshold)
{
    double sum = 0;
    qsizetype count = 0;
    for (qsizetype at = 0; at + Window <= samples.size(); at += Window) {
        const double window = rms(samples, at, at + Window);
        if (window > threshold) {
            // Each window adds its mean square times its length, giving the RMS of all loud
            // samples together; two windows at 300 and 400 give sqrt((300²+400²)/2) ≈ 354.
            sum += window * window * Window;
            count += Window;
        }
    }
    return count > 0 ? std::sqrt(sum / double(count)) : 0;
}

int SinkRecorder::peak(const QVector<qint16> &samples)
{
    int largest = 0;
    for (const qint16 sample : samples)
        largest = std::max(largest, std::abs(int(sample)));
    return largest;
}

qsizetype SinkRecorder::firstAudibleSample(const QVector<qint16> &samples, double threshold)
{
    for (qsizetype at = 0; at + Window <= samples.size(); at += Window) {
        if (rms(samples, at, at + Window) > threshold)
            return at;
    }
    return -1;
}

qsizetype SinkRecorder::lastAudibleSample(const QVector<qint16> &samples, double threshold)
{
    // Starts at the last whole window; with 1000 samples, (1000/441 - 1) * 441 = 441, which covers
    // samples 441 to 881.
    for (qsizetype at = (samples.size() / Window - 1) * Window; at >= 0; at -= Window) {
        if (rms(samples, at, at + Window) > threshold)
            return at + Window;
    }
    return -1;
}

SinkRecorder::Hearing SinkRecorder::measure(const QVector<qint16> &samples)
{
    const qsizetype first = firstAudibleSample(samples);
    const qsizetype last = lastAudibleSample(samples);
    if (first < 0)
        return {};
    double energy = 0;
    double change = 0;
    // Starting after first keeps i - 1 in range. The ratio stays small when neighbouring samples
    // differ little and grows when they jump sharply.
    for (qsizetype i = first + 1; i < last; ++i) {
        energy += double(samples[i]) * samples[i];
        const double step = double(samples[i]) - samples[i - 1];
        change += step * step;
    }
    return {double(last - first) / SampleRate, rms(samples, first, last), energy > 0 ? change / energy : 0};
}

bool SinkRecorder::silentFor(int ms)
{
    QTest::qWait(250);
    SinkRecorder recorder;
    if (!recorder.start())
        return false;
    QTest::qWait(ms);
    // A single window above the default threshold of 200 counts as sound.
    return audibleSamples(recorder.stop()) == 0;
}

qint64 SinkRecorder::playbackLatencyUsecs()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    if (!QTest::qWaitFor([&pactl] { return pactl.state() == QProcess::NotRunning; }, 5000))
        return -1;
    const QString listing = QString::fromUtf8(pactl.readAllStandardOutput());
    static const QRegularExpression latency(QStringLiteral("Buffer Latency: (\\d+) usec"));
    qint64 largest = -1;
    // Each sink input prints its own Buffer Latency line; the largest value is kept, and no match
    // leaves -1.
    for (const QRegularExpressionMatch &match : latency.globalMatch(listing))
        largest = std::max(largest, match.captured(1).toLongLong());
    return largest;
}
