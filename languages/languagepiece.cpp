/*
 * Takes the first one-language run of a range and pairs it with the voice for that language,
 * falling back to the main voice when none speaks it.
 */
#include "languagepiece.h"

#include "languageruns.h"

LanguagePiece LanguagePiece::first(const QTextDocument &document, int start, int end, const QString &surrounding,
                                   const LanguageVoices &voices)
{
    const LanguageRun run = LanguageRuns::first(document, start, end, surrounding);
    return of(run.end, run.language, voices);
}

LanguagePiece LanguagePiece::of(int end, const QString &language, const LanguageVoices &voices)
{
    const SpObjectTokenPtr voice = voices.voiceFor(language);
    return {end, language, voice ? voice : voices.main(), !voice};
}
