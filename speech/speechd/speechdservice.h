#pragma once

#include "speechdconnection.h"
#include "speechdmessages.h"
#include "speechservice.h"
#include "speechtext.h"
#include "synthesissettings.h"

#include <deque>
#include <memory>

// One voice's texts through speech-dispatcher. The service gets one message at a time,
// so that the voice keeps its own queue, skip and stop: a text goes as SSML with a mark
// before every sentence and word, and the marks the service reports as it plays become
// Sentence and Word events. Modules that do not report marks raise none. A long text goes
// a few sentences at a time, each piece when the one before has ended: the service then
// never has to take in, or throw away on Stop, a whole book at once.
class SpeechdService final : public SpeechService
{
    Q_OBJECT

public:
    // Throws LecternError when the service cannot be reached.
    SpeechdService();
    ~SpeechdService() override;

    void setVolume(int volume) override { m_volume = volume; }
    void speak(int streamNumber, TextToSpeechEngine &engine, const QString &text, const SynthesisSettings &settings) override;
    void pause() override;
    void resume() override;
    int skipSentences(int count) override;
    bool isBusy() const override;

    // On this object's thread, for a message it claimed.
    void handle(std::size_t messageId, const SpeechdMessages::Notification &notification);

private:
    struct Utterance
    {
        int streamNumber = 0;
        SpeechText text;
        SynthesisSettings settings;
        QList<SpeechText::Range> sentences;
        QList<SpeechText::Range> words;
        bool started = false;
        int sentenceHeard = -1;
        int wordHeard = -1;
        int resumedAt = -1; // the word said again after a pause
        int pieceEnd = 0;   // the first sentence after the piece the service has
    };

    // Says the current text from a sentence, or from `position` within it.
    void sayCurrentFrom(int sentence, int position = -1);
    void sayNext();
    // The sentence after the piece that starts at `sentence`.
    static int pieceEndFrom(const Utterance &utterance, int sentence);
    static QByteArray ssml(const Utterance &utterance, int fromSentence, int toSentence, int fromPosition);
    void pieceEnded();
    // The index of the first word at or after `position`.
    static int firstWordFrom(const Utterance &utterance, int position);
    void applySettings(const SynthesisSettings &settings);
    void raiseMark(const QString &mark);
    void finishCurrent();
    void forgetMessage();
    void stopAll();
    void failed(const QString &message);

    SpeechdConnection m_connection;
    std::unique_ptr<Utterance> m_current;
    std::deque<std::unique_ptr<Utterance>> m_queue;
    std::size_t m_message = 0; // the message the service is speaking; 0 when none
    bool m_paused = false;
    int m_volume = 100;
};
