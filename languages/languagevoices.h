#pragma once

#include "spobjecttoken.h"

#include <QString>

// The voice that reads each language: the main voice its own; another language the main
// voice's engine's voice for it, else any engine's; of those, the one of the very tag asked
// for, else for a tag without a region the language's home region's ("fr": fr-FR).
class LanguageVoices
{
public:
    // `voices` are those that may read; `main` need not be among them.
    LanguageVoices(SpObjectTokenPtr main, SpObjectTokens voices);

    const SpObjectTokenPtr &main() const { return m_main; }
    // The voice for `language` (a BCP 47 tag); nullptr when none speaks it. An empty tag
    // is the main voice's.
    SpObjectTokenPtr voiceFor(const QString &language) const;

    // Whether `voice` speaks `language`, from the language alone.
    static bool speaks(const SpObjectToken &voice, const QString &language);

private:
    SpObjectTokenPtr m_main;
    SpObjectTokens m_voices;
};
