#pragma once

#include "playbackstream.h"
#include "spobjecttoken.h"

#include <QAudioFormat>
#include <QObject>
#include <QTimer>
#include <deque>
#include <memory>

class QAudioSink;
class QIODevice;
class Resampler;
class SpFileStream;
class SynthesisThread;

// The working part of a voice, on the voice's thread: the queue of texts, the audio
// sink, and the events, raised as the sink's played-sample clock reaches their audio.
class SpeechEngine : public QObject
{
    Q_OBJECT

public:
    explicit SpeechEngine(QObject *parent = nullptr);
    ~SpeechEngine() override;

    const SpObjectTokens &voices() const;

    void setEventInterests(int interests) { m_interests = interests; }
    void setVolume(int volume) { m_gain = volume / 100.0; }

    // Queues a text for the loudspeakers; throws when there is no audio output.
    void speak(int streamNumber, const QString &text, const SynthesisJob::Settings &settings);
    // Runs the event loop until the text has been spoken or skipped.
    void waitUntilSpoken(int streamNumber);
    // Renders a text into `stream` while the event loop runs; throws on failure.
    void render(int streamNumber, const QString &text, const SynthesisJob::Settings &settings, double gain,
                SpFileStream *stream);

    void pause();
    void resume();
    int skipSentences(int count);

signals:
    void StartStream(int streamNumber);
    void EndStream(int streamNumber);
    void Word(int streamNumber, int characterPosition, int length);
    void Sentence(int streamNumber, int characterPosition, int length);
    void Phoneme(int streamNumber, int duration, int nextPhoneId, int currentPhoneId);
    void Viseme(int streamNumber, int duration, int nextVisemeId, int currentVisemeId);
    void AudioLevel(int streamNumber, int audioLevel);
    void RenderProgress(int streamNumber, int percent);
    // A text left the queue: spoken to its end or skipped.
    void done(int streamNumber);
    // Speaking failed: the audio output went away (every text has been ended), or the
    // engine could not synthesise the rest of a text.
    void playbackFailed(const QString &message);

private:
    struct Utterance
    {
        int streamNumber = 0;
        std::shared_ptr<PlaybackStream> stream;
        bool started = false;
        int sentencesScheduled = 0; // sentence index of the next Sentence event handed to the sink
        int sentenceHeard = -1;     // index of the sentence whose audio is playing
        int skipTarget = -1;        // sentence to go on from, once the engine reaches it
    };

    struct Due
    {
        enum Kind { Start, End, Event, Level };
        qint64 at = 0; // on the sink's timeline, in engine samples
        Kind kind = Event;
        int streamNumber = 0;
        SpeechEvent event = {};
        int sentenceIndex = 0;
        int level = 0;
        std::shared_ptr<PlaybackStream> stream = {};
    };

    void ensureSink();
    void startSink();
    void checkSink();
    void tick();
    void feed();
    bool feedUtterance(qint64 room);
    void play(qint16 *samples, qsizetype count);
    void measureLevels(const qint16 *samples, qsizetype count);
    void padWithSilence();
    qint64 playedSamples() const;
    void dispatch();
    void raise(const Due &due);
    void schedule(Due due);
    void finishUtterance();
    bool resolveSkip();
    void endSkippedPast(const Utterance &utterance);
    static void release(const Utterance &utterance);
    int stopAll();
    void endAll();
    void promoteNext();
    void updateTimer();
    bool wants(int interest) const { return m_interests & interest; }

    std::shared_ptr<SynthesisThread> m_thread;
    int m_engineRate = 0;
    int m_interests = 0;
    double m_gain = 1;
    bool m_paused = false;

    std::unique_ptr<Utterance> m_current;
    std::deque<Utterance> m_queue;
    std::deque<Due> m_due;

    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_sinkInput = nullptr;
    QAudioFormat m_format;
    std::unique_ptr<Resampler> m_resampler; // when the device does not take the engine's rate
    qint64 m_handed = 0;    // engine samples handed to the sink since it started
    qint64 m_lastPlayed = 0;
    double m_levelSum = 0;
    int m_levelCount = 0;
    qint64 m_levelStart = 0;

    QList<int> m_open;       // streams whose StartStream was raised and EndStream not yet
    QList<int> m_unfinished; // streams queued and not yet done
    QTimer m_timer;
};
