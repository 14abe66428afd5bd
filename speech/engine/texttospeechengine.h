#pragma once

#include "speechservice.h"
#include "spobjecttoken.h"
#include "synthesissettings.h"

#include <QString>
#include <functional>
#include <memory>

class SpeechText;
class SynthesisOutput;

// A speech engine behind the voices: lists its voices and synthesises texts with them.
// Engines that synthesise here hand their audio and timed events to a SynthesisOutput;
// an engine that speaks through a service of its own (the desktop's speech service)
// gives no audio, and its voices cannot be rendered to a file.
class TextToSpeechEngine
{
public:
    virtual ~TextToSpeechEngine() = default;
    TextToSpeechEngine(const TextToSpeechEngine &) = delete;
    TextToSpeechEngine &operator=(const TextToSpeechEngine &) = delete;

    // The engine's name, as voices show it: "eSpeak NG", "Flite"...
    virtual QString name() const = 0;
    // Why the engine has no voices when it could not start; empty when it runs.
    virtual QString startError() const { return {}; }
    // One token for each voice; each token's Id starts with idPrefix().
    virtual SpObjectTokens voices() const = 0;
    virtual QString idPrefix() const = 0;
    // For voices that take long to list (a service asked over a socket): lists them on a
    // thread of its own and hands them to `listed` there, once; voices() lists none of them.
    virtual void listVoicesInBackground(std::function<void(const SpObjectTokens &)> listed) { Q_UNUSED(listed); }

    // Whether synthesize() gives the audio, which can then be rendered into files.
    virtual bool synthesisesAudio() const { return true; }
    // A new queue of texts for one voice, spoken through the engine's own service; null
    // for engines whose audio plays through our own queue. Throws LecternError when the
    // service is out of reach.
    virtual std::unique_ptr<SpeechService> createService() { return nullptr; }
    // The sample rate of a voice's audio.
    virtual int sampleRate(const QString &voice) const = 0;
    // Synthesises the whole text, handing its audio and events to `output` as they come;
    // returns early when `output` asks to stop. Runs on the synthesis thread; throws
    // LecternError on failure.
    virtual void synthesize(const SpeechText &text, const SynthesisSettings &settings, SynthesisOutput &output) = 0;

protected:
    TextToSpeechEngine() = default;
};
