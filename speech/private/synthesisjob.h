#pragma once

#include "speechtext.h"
#include "synthesisoutput.h"
#include "synthesissettings.h"

#include <atomic>

class TextToSpeechEngine;

// One text for an engine to synthesise with the settings it was given. Runs on the
// synthesis thread, where the engine hands its audio and events to deliver().
class SynthesisJob : public SynthesisOutput
{
public:
    SynthesisJob(TextToSpeechEngine &engine, const QString &text, const SynthesisSettings &settings);
    SynthesisJob(const SynthesisJob &) = delete;
    SynthesisJob &operator=(const SynthesisJob &) = delete;

    const SpeechText &text() const { return m_text; }
    // The sample rate of the voice's audio.
    int sampleRate() const { return m_sampleRate; }

    // On the synthesis thread: synthesises the whole text, then calls finish().
    void run();
    // From any thread: ends the synthesis as soon as the engine hands over more audio.
    virtual void cancel();
    bool isCancelled() const { return m_cancelled; }

protected:
    // Synthesis is over; `error` says why it failed, empty when it did not.
    virtual void finish(const QString &error) = 0;

private:
    TextToSpeechEngine &m_engine;
    SpeechText m_text;
    SynthesisSettings m_settings;
    int m_sampleRate;
    std::atomic_bool m_cancelled = false;
};
