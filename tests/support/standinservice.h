#pragma once

#include "speechservice.h"

#include <QTimer>
#include <deque>

// The stand-in engine's texts, spoken one word at each tick of a timer.
class StandInService final : public SpeechService
{
    Q_OBJECT

public:
    explicit StandInService(int wordMs);

    void setVolume(int) override {}
    void speak(int streamNumber, TextToSpeechEngine &engine, const QString &text, const SynthesisSettings &settings) override;
    void pause() override;
    void resume() override;
    int skipSentences(int count) override;
    bool isBusy() const override;

    // The viseme a word is "spoken" with: one of the 22, from its first letter.
    static int visemeOf(const QString &word);

private:
    struct SpokenWord
    {
        int start;
        int length;
        bool startsSentence;
        int sentenceLength;
    };
    struct Utterance
    {
        int streamNumber = 0;
        QString text;
        QList<SpokenWord> words;
        int next = 0; // the word spoken at the next tick
        bool started = false;
    };

    static QList<SpokenWord> wordsOf(const QString &text);
    void tick();
    void finishCurrent();

    std::deque<Utterance> m_queue; // the first is being spoken
    QTimer m_clock;
    bool m_paused = false;
};
