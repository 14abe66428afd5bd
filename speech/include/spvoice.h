#pragma once

#include "speechenums.h"
#include "spfilestream.h"
#include "spobjecttoken.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class FileRenderer;
class SpeechService;
class TextToSpeechEngine;

// A voice: speaks texts through the loudspeakers or into a file stream, raising its
// events on the thread that created it, as the audio they belong to is played.
// Synthesis runs on a thread the voice owns. Failing calls throw LecternError.
class SpVoice : public QObject
{
    Q_OBJECT

public:
    explicit SpVoice(QObject *parent = nullptr);
    ~SpVoice() override;

    // Loads the speech engine and its voice list on the calling thread, which may be any
    // thread, so that a program can do it while it starts its windows. Voices made later
    // find the engine ready.
    static void prepareEngine();
    // prepareEngine() for a process that only renders into files: the engines that can
    // render start, and the desktop speech service, which cannot, stays out. Call it
    // before any other use of the speech engines.
    static void prepareFileEngines();

    int EventInterests() const;
    void setEventInterests(int interests);

    // The installed voices; both attribute filters empty lists all of them.
    SpObjectTokens GetVoices(const QString &requiredAttributes = QString(),
                             const QString &optionalAttributes = QString()) const;

    SpObjectTokenPtr Voice() const;
    void setVoice(const SpObjectTokenPtr &token);

    int Rate() const;            // -10 .. 10
    void setRate(int rate);
    int Volume() const;          // 0 .. 100
    void setVolume(int volume);
    int Pitch() const;           // -10 .. 10, 0 being the voice's own
    void setPitch(int pitch);

    // Returns the stream number given to the text's events. Without SVSFlagsAsync, Speak
    // runs the event loop until the text has been spoken (the voice's events come
    // meanwhile). With a file stream as the AudioOutputStream the whole text is rendered
    // before Speak returns, whatever the flags; meanwhile the event loop runs without
    // user input, so windows keep repainting, and RenderProgress reports how far the
    // rendering has come. Rate, Pitch and Voice apply from the next Speak; Volume at once.
    int Speak(const QString &text, int flags = SVSFDefault);
    void Pause();
    void Resume();
    // Skips `count` items of `type` ("Sentence"), counting on into the queued texts, and
    // returns `count`; a count that runs past everything queued ends all speech. A count
    // above the number of characters queued (such as 2147483647) ends it at once and
    // returns the sentences that were left of the text being spoken, as far as the
    // engine had reached it.
    int Skip(const QString &type, int count);

    bool AllowAudioOutputFormatChangesOnNextSet() const;
    void setAllowAudioOutputFormatChangesOnNextSet(bool allow);

    // A file stream to render into, or nullptr for the loudspeakers.
    SpFileStream *AudioOutputStream() const;
    void setAudioOutputStream(SpFileStream *stream);

signals:
    void StartStream(int streamNumber);
    void EndStream(int streamNumber);
    // Positions and lengths are UTF-16 offsets into the text given to Speak.
    void Word(int streamNumber, int characterPosition, int length);
    void Sentence(int streamNumber, int characterPosition, int length);
    void Phoneme(int streamNumber, int duration, int nextPhoneId, int currentPhoneId);
    void Viseme(int streamNumber, int duration, int nextVisemeId, int currentVisemeId);
    void AudioLevel(int streamNumber, int audioLevel);
    // While Speak renders into a file stream: the percentage of the text rendered so far.
    void RenderProgress(int streamNumber, int percent);
    // Speaking failed. Either the loudspeakers went away (the sound server or the device):
    // all speech has been ended, EndStream raised, and the next Speak opens them anew; or
    // the engine failed part-way through a text, which ends where its audio ends.
    void PlaybackFailed(const QString &message);
    // GetVoices lists more voices: the desktop's speech service has listed its own,
    // which it does a few seconds after the first voice was made.
    void VoicesChanged();

private:
    // The route the engine's voices speak through: the engine's own speech service, or
    // else our synthesis and the sink.
    SpeechService &routeFor(TextToSpeechEngine &engine);
    SpeechService *adopt(std::unique_ptr<SpeechService> route);

    std::vector<std::unique_ptr<SpeechService>> m_routes; // the first: our synthesis and the sink
    QHash<const TextToSpeechEngine *, SpeechService *> m_routeOf;
    std::unique_ptr<FileRenderer> m_renderer;
    SpObjectTokenPtr m_voice;
    int m_rate = 0;
    int m_pitch = 0;
    int m_volume = 100;
    int m_lastStreamNumber = 0;
    int m_eventInterests = 0;
    bool m_allowFormatChanges = true;
    SpFileStream *m_outputStream = nullptr;
};
