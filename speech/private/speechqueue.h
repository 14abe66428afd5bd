#pragma once

#include "audiooutput.h"
#include "playbackstream.h"

#include <QObject>
#include <QTimer>
#include <deque>
#include <memory>

class SynthesisThread;
class TextToSpeechEngine;

// The texts a voice speaks aloud, on the voice's thread: queued, skipped and stopped
// here, played through the audio output, and their events raised as the output's clock
// reaches their audio.
class SpeechQueue : public QObject
{
    Q_OBJECT

public:
    explicit SpeechQueue(std::shared_ptr<SynthesisThread> thread, QObject *parent = nullptr);
    ~SpeechQueue() override;

    void setEventInterests(int interests) { m_interests = interests; }
    void setVolume(int volume) { m_output.setGain(volume / 100.0); }

    // Queues a text for the loudspeakers; throws when there is no audio output.
    void speak(int streamNumber, TextToSpeechEngine &engine, const QString &text, const SynthesisSettings &settings);
    // Runs the event loop until the text has been spoken or skipped.
    void waitUntilSpoken(int streamNumber);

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
        int sentencesScheduled = 0; // sentence index of the next Sentence event handed to the output
        int sentenceHeard = -1;     // index of the sentence whose audio is playing
        int skipTarget = -1;        // sentence to go on from, once the engine reaches it
    };

    struct Due
    {
        enum Kind { Start, End, Event, Level };
        qint64 at = 0; // on the output's timeline
        Kind kind = Event;
        int streamNumber = 0;
        SpeechEvent event = {};
        int sentenceIndex = 0;
        int level = 0;
        std::shared_ptr<PlaybackStream> stream = {};
    };

    void openOutput(int sampleRate);
    void outputFailed(const QString &message);
    void tick();
    void feed();
    bool feedUtterance();
    void measureLevels(const qint16 *samples, qsizetype count, int sampleRate);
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
    AudioOutput m_output;
    int m_interests = 0;
    bool m_paused = false;

    std::unique_ptr<Utterance> m_current;
    std::deque<Utterance> m_queue;
    std::deque<Due> m_due;

    qint64 m_lastPlayed = 0;
    double m_levelSum = 0;
    int m_levelCount = 0;
    qint64 m_levelStart = 0; // on the output's timeline

    QList<int> m_open;       // streams whose StartStream was raised and EndStream not yet
    QList<int> m_unfinished; // streams queued and not yet done
    QTimer m_timer;
};
