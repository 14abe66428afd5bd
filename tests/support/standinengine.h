#pragma once

#include "texttospeechengine.h"

// A speech engine for tests of what drives the voices (the reader's commands, pieces,
// highlight, progress, places): its voices start at once and speak alike every time, one
// word every WordMs milliseconds, raising the stream, sentence, word, phoneme and viseme
// events a real voice raises, and play nothing. Tests with it need no sound server and
// may run side by side. A word lasts long enough for a test to act between two, as a
// user does.
class StandInEngine final : public TextToSpeechEngine
{
public:
    static constexpr int WordMs = 40;

    // A text given to a stand-in voice: the voice's name, and the text.
    struct Utterance
    {
        QString voice;
        QString text;
    };
    // Every text given to the stand-in voices, in order; a test may clear it.
    static QList<Utterance> &utterances();

    // Makes the voices of the process the stand-in's alone; call before any voice is made.
    static void install();

    QString name() const override;
    SpObjectTokens voices() const override;
    QString idPrefix() const override;
    bool synthesisesAudio() const override { return false; }
    std::unique_ptr<SpeechService> createService() override;
    int sampleRate(const QString &voice) const override;
    // Throws LecternError: like the desktop's speech service, the stand-in only speaks aloud.
    void synthesize(const SpeechText &text, const SynthesisSettings &settings, SynthesisOutput &output) override;

private:
    StandInEngine() = default;
};
