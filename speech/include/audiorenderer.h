#pragma once

#include "spobjecttoken.h"

#include <QString>

class SynthesisOutput;
class TextToSpeechEngine;

// Renders texts with one voice on the calling thread, handing the audio (16-bit mono at
// sampleRate()) and its timed events to an output of the caller's, for writers that need
// the events beside the audio. Engines synthesise one text at a time per process: use
// no SpVoice of the same process meanwhile. Failing calls throw LecternError.
class AudioRenderer
{
public:
    // Throws when the voice belongs to no engine here or can only speak aloud.
    AudioRenderer(const SpObjectTokenPtr &voice, int rate, int volume, int pitch = 0);

    // Every installed voice; throws when no engine could start.
    static SpObjectTokens voices();
    // The voice whose name, description or Id is `name` (case-insensitive); the first
    // American English voice, else the first voice, for an empty name.
    static SpObjectTokenPtr findVoice(const QString &name);
    // Whether the voice gives audio to render; a voice the desktop's speech service plays
    // itself only speaks aloud.
    static bool canRender(const SpObjectToken &voice);

    SpObjectTokenPtr voice() const { return m_voice; }
    int sampleRate() const;
    // Synthesises the whole text into `output`; returns early when `output` asks to stop.
    void render(const QString &text, SynthesisOutput &output) const;
    // The same voice `rateSteps` faster, `pitchSteps` higher (each kept within its
    // range) and at `volumeFactor` of the volume (at most the full volume).
    AudioRenderer adjusted(int rateSteps, int pitchSteps, double volumeFactor) const;

private:
    SpObjectTokenPtr m_voice;
    TextToSpeechEngine *m_engine;
    int m_rate;
    double m_gain;
    int m_pitch;
};
