#pragma once

#include <QAudioFormat>
#include <QObject>
#include <memory>

class QAudioSink;
class QIODevice;
class Resampler;

// The loudspeakers: a Qt audio sink fed 16-bit mono audio at any sample rate, with the
// volume applied and converted to what the device takes, and a clock of what has been
// heard. Positions on its timeline count the sink's frames since it was last opened.
class AudioOutput : public QObject
{
    Q_OBJECT

public:
    explicit AudioOutput(QObject *parent = nullptr);
    ~AudioOutput() override;

    double gain() const { return m_gain; }
    void setGain(double gain) { m_gain = gain; }

    // Opens the sink for audio at `sourceRate`, at that rate when the device takes it and
    // nothing is playing; throws LecternError when there is no audio output.
    void open(int sourceRate);
    bool isOpen() const { return m_input != nullptr; }
    // Drops what the sink still holds: the voice falls silent at once.
    void close();
    void suspend();
    void resume();

    // Frames a second on the timeline.
    int rate() const { return m_format.sampleRate(); }
    // How many samples at `sourceRate` fit into the sink now.
    qint64 room(int sourceRate) const;
    // Plays `samples` (at `sourceRate`), which it scales by the gain in place.
    void write(qint16 *samples, qsizetype count, int sourceRate);
    // The sink holds back its first buffer-full before playing: silence after the last
    // audio lets the clock pass its end. Tops the sink up as far as it has room.
    void padWithSilence();

    // The timeline position just after the audio handed over so far.
    qint64 handed() const { return m_handed; }
    // The timeline position of what has been heard.
    qint64 played() const;

signals:
    // The sink stopped on its own (the sound server or the device went away) and has been
    // released; the next open() starts a new one on whatever the default device is then.
    void failed(const QString &message);

private:
    void createSink(int sourceRate);
    void start();
    void checkSink();
    void convert(const qint16 *samples, qsizetype count, int sourceRate, QList<qint16> &out);
    qint64 writeFrames(const QList<qint16> &frames);

    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_input = nullptr;
    QAudioFormat m_format;
    std::unique_ptr<Resampler> m_resampler; // for audio not at the sink's rate
    int m_resamplerSourceRate = 0;
    double m_gain = 1;
    qint64 m_handed = 0;
};
