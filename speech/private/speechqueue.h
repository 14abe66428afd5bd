#pragma once

#include "audiooutput.h"
#include "playbackstream.h"
#include "speechservice.h"

#include <QTimer>
#include <deque>
#include <memory>

class SynthesisThread;
class TextToSpeechEngine;

// The texts a voice speaks aloud with our own synthesis, on the voice's thread: queued,
// skipped and stopped here, played through the audio output, and their events raised as
// the output's clock reaches their audio.
class SpeechQueue final : public SpeechService
{
    Q_OBJECT

public:
    explicit SpeechQueue(std::shared_ptr<SynthesisThread> thread, QObject *parent = nullptr);
    ~SpeechQueue() override;

    void setVolume(int volume) override { m_output.setGain(volume / 100.0); }

    // Throws when there is no audio output.
    void speak(int streamNumber, TextToSpeechEngine &engine, const QString &text, const SynthesisSettings &settings) override;
    void pause() override;
    void resume() override;
    int skipSentences(int count) override;
    bool isBusy() const override;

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

    std::shared_ptr<SynthesisThread> m_thread;
    AudioOutput m_output;
    bool m_paused = false;

    std::unique_ptr<Utterance> m_current;
    std::deque<Utterance> m_queue;
    std::deque<Due> m_due;

    qint64 m_lastPlayed = 0;
    double m_levelSum = 0;
    int m_levelCount = 0;
    qint64 m_levelStart = 0; // on the output's timeline

    QList<int> m_open; // streams whose StartStream was raised and EndStream not yet
    QTimer m_timer;
};
