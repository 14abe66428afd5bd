#include "audiooutput.h"

#include "lecternerror.h"
#include "resampler.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Audio handed to the sink ahead of playback: small, so that events, pause and skip
// follow the audio closely.
constexpr int SinkBufferMilliseconds = 100;
// Room left for the resampler's rounding.
constexpr qint64 ResamplerSlack = 32;

} // namespace

AudioOutput::AudioOutput(QObject *parent)
    : QObject(parent)
{
}

AudioOutput::~AudioOutput()
{
    // The sink runs the event loop while it closes: nothing may reach this output by then.
    QCoreApplication::removePostedEvents(this);
    m_input = nullptr;
    if (m_sink)
        m_sink->disconnect(this);
    m_sink.reset();
}

void AudioOutput::open(int sourceRate)
{
    if (!m_sink || (!m_input && m_format.sampleRate() != sourceRate))
        createSink(sourceRate);
    if (!m_input)
        start();
}

void AudioOutput::createSink(int sourceRate)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        throw LecternError(QStringLiteral("No audio output device is available"));
    QAudioFormat format;
    format.setSampleRate(sourceRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        format = device.preferredFormat();
        format.setSampleFormat(QAudioFormat::Int16);
    }
    if (m_sink)
        m_sink->disconnect(this);
    m_format = format;
    m_sink = std::make_unique<QAudioSink>(device, format);
    // Queued: the sink must not be released inside its own signal.
    connect(m_sink.get(), &QAudioSink::stateChanged, this, &AudioOutput::checkSink, Qt::QueuedConnection);
}

void AudioOutput::start()
{
    // Asked for again at every start: Qt's PulseAudio sink keeps what the server granted
    // as its next request, and the server grants a little less than asked each time, so
    // after some Stops the buffer would shrink to nothing and the voice break up.
    m_sink->setBufferSize(m_format.bytesForDuration(SinkBufferMilliseconds * 1000));
    m_input = m_sink->start();
    if (!m_input || m_sink->error() != QAudio::NoError) {
        m_input = nullptr;
        throw LecternError(QStringLiteral("The audio output could not be opened"));
    }
    m_handed = 0;
    m_resampler.reset();
}

void AudioOutput::close()
{
    if (std::exchange(m_input, nullptr))
        m_sink->stop();
}

void AudioOutput::suspend()
{
    if (m_input && m_sink->state() != QAudio::SuspendedState)
        m_sink->suspend();
}

void AudioOutput::resume()
{
    if (m_input && m_sink->state() == QAudio::SuspendedState)
        m_sink->resume();
}

void AudioOutput::checkSink()
{
    // A sink that stops on its own has lost its device or its sound server.
    if (!m_input || m_sink->state() != QAudio::StoppedState || m_sink->error() == QAudio::NoError)
        return;
    const QString reason = m_sink->error() == QAudio::OpenError
        ? QStringLiteral("the audio device could not be opened")
        : QStringLiteral("the sound server or the audio device went away");
    m_input = nullptr;
    m_sink->disconnect(this);
    m_sink.reset();
    emit failed(QStringLiteral("Speech stopped: %1.").arg(reason));
}

qint64 AudioOutput::room(int sourceRate) const
{
    if (!m_input)
        return 0;
    const qint64 frames = m_sink->bytesFree() / m_format.bytesPerFrame();
    if (sourceRate == rate())
        return frames;
    return std::max<qint64>(0, frames * sourceRate / rate() - ResamplerSlack);
}

void AudioOutput::write(qint16 *samples, qsizetype count, int sourceRate)
{
    if (m_gain < 1) {
        for (qsizetype i = 0; i < count; ++i)
            samples[i] = qint16(std::lround(samples[i] * m_gain));
    }
    QList<qint16> frames;
    convert(samples, count, sourceRate, frames);
    m_handed += writeFrames(frames);
}

void AudioOutput::convert(const qint16 *samples, qsizetype count, int sourceRate, QList<qint16> &out)
{
    if (sourceRate == rate()) {
        out = QList<qint16>(samples, samples + count);
        return;
    }
    if (!m_resampler || m_resamplerSourceRate != sourceRate) {
        m_resampler = std::make_unique<Resampler>(sourceRate, rate());
        m_resamplerSourceRate = sourceRate;
    }
    m_resampler->process(samples, count, out);
}

qint64 AudioOutput::writeFrames(const QList<qint16> &frames)
{
    const int channels = m_format.channelCount();
    QByteArray bytes(frames.size() * channels * qsizetype(sizeof(qint16)), Qt::Uninitialized);
    auto *out = reinterpret_cast<qint16 *>(bytes.data());
    for (const qint16 sample : frames)
        out = std::fill_n(out, channels, sample);
    // The room was measured before: all of it fits, but keep the clock true if not.
    const qint64 written = std::max<qint64>(0, m_input->write(bytes));
    return written / m_format.bytesPerFrame();
}

void AudioOutput::padWithSilence()
{
    if (!m_input)
        return;
    const qsizetype frameBytes = m_format.bytesPerFrame();
    const qsizetype bytes = std::min(m_sink->bufferSize(), m_sink->bytesFree()) / frameBytes * frameBytes;
    if (bytes <= 0)
        return;
    const qint64 written = m_input->write(QByteArray(bytes, 0));
    m_handed += std::max<qint64>(0, written) / frameBytes;
}

qint64 AudioOutput::played() const
{
    if (!m_input)
        return 0;
    // The sink's clock, never ahead of what the sound server has taken from the sink.
    const qint64 byClock = m_sink->processedUSecs() * rate() / 1000000;
    const qint64 buffered = (m_sink->bufferSize() - m_sink->bytesFree()) / m_format.bytesPerFrame();
    return std::min(byClock, m_handed - buffered);
}
