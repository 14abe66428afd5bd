#pragma once

#include "spobjecttoken.h"

#include <memory>
#include <vector>

class TextToSpeechEngine;

// Every engine's voices in one list, in a stable order: espeak-ng's first, in the
// engine's own order, then Flite's, then the desktop speech service's, so that a voice
// keeps its place while nothing is installed or removed. The engines start once per
// process, on first use.
class VoiceCatalog
{
public:
    // Safe to call first from any thread.
    static const VoiceCatalog &instance();

    const SpObjectTokens &voices() const { return m_voices; }
    // The engine a voice belongs to; nullptr for a token of no engine here.
    TextToSpeechEngine *engineFor(const SpObjectToken &voice) const;
    // Why engines could not start, for when there is no voice at all.
    QString startError() const;

private:
    VoiceCatalog();
    ~VoiceCatalog();

    std::vector<std::unique_ptr<TextToSpeechEngine>> m_engines;
    SpObjectTokens m_voices;
};
