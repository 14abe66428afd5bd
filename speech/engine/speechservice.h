#pragma once

#include <QList>
#include <QObject>

class TextToSpeechEngine;
struct SynthesisSettings;

// The route a voice's texts take to the loudspeakers: our own synthesis played through
// the sound server (SpeechQueue), or a speech service that plays them itself (the
// desktop's speech service). It keeps the voice's queue and raises the voice's events as
// the audio plays; its signals mean what SpVoice's do.
class SpeechService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void setEventInterests(int interests) { m_interests = interests; }
    // 0 .. 100, from the next text on.
    virtual void setVolume(int volume) = 0;

    // Queues a text in one of `engine`'s voices; throws LecternError when the route cannot
    // take it.
    virtual void speak(int streamNumber, TextToSpeechEngine &engine, const QString &text,
                       const SynthesisSettings &settings) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // As SpVoice::Skip with "Sentence".
    virtual int skipSentences(int count) = 0;
    // Whether a text is queued or being spoken.
    virtual bool isBusy() const = 0;

    // Runs the event loop until the text has been spoken or skipped.
    void waitUntilSpoken(int streamNumber);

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

protected:
    bool wants(int interest) const { return m_interests & interest; }
    // Streams queued and not yet done.
    QList<int> m_unfinished;

private:
    int m_interests = 0;
};
