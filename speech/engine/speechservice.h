#pragma once

#include <QList>
#include <QObject>

struct SynthesisSettings;

// A voice's texts spoken through a speech service that plays them itself (the desktop's
// speech service), for engines whose voices give no audio here. It keeps the voice's
// queue and raises the voice's stream, word and sentence events as the service reports
// the audio playing; its signals mean what SpVoice's do.
class SpeechService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void setEventInterests(int interests) { m_interests = interests; }
    // 0 .. 100, from the next text on.
    virtual void setVolume(int volume) = 0;

    // Queues a text; throws LecternError when the service cannot take it.
    virtual void speak(int streamNumber, const QString &text, const SynthesisSettings &settings) = 0;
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
    void done(int streamNumber);
    void playbackFailed(const QString &message);

protected:
    bool wants(int interest) const { return m_interests & interest; }
    // Streams queued and not yet done.
    QList<int> m_unfinished;

private:
    int m_interests = 0;
};
