#include "languagevoices.h"

#include "textlanguage.h"

namespace {

QString languageOf(const SpObjectToken &voice)
{
    return voice.GetAttribute(QStringLiteral("Language"));
}

} // namespace

LanguageVoices::LanguageVoices(SpObjectTokenPtr main, SpObjectTokens voices)
    : m_main(std::move(main))
    , m_voices(std::move(voices))
{
}

bool LanguageVoices::speaks(const SpObjectToken &voice, const QString &language)
{
    return TextLanguage::primary(languageOf(voice)) == TextLanguage::primary(language);
}

SpObjectTokenPtr LanguageVoices::voiceFor(const QString &language) const
{
    if (language.isEmpty() || (m_main && speaks(*m_main, language)))
        return m_main;
    const QString engine = m_main ? m_main->GetAttribute(QStringLiteral("Vendor")) : QString();
    // A language without a region is best read as where it is named after ("fr": fr-FR).
    const QString primary = TextLanguage::primary(language);
    const bool bare = primary.compare(language, Qt::CaseInsensitive) == 0;
    // Higher is better: the main voice's engine, then the very tag, then the home region.
    const auto score = [&](const SpObjectTokenPtr &voice) {
        const QString own = languageOf(*voice);
        const bool home = bare && own.compare(primary + QLatin1Char('-') + primary, Qt::CaseInsensitive) == 0;
        return (voice->GetAttribute(QStringLiteral("Vendor")) == engine ? 4 : 0)
               + (own.compare(language, Qt::CaseInsensitive) == 0 ? 2 : 0) + (home ? 1 : 0);
    };
    SpObjectTokenPtr best;
    for (const SpObjectTokenPtr &voice : m_voices) {
        if (speaks(*voice, language) && (!best || score(voice) > score(best)))
            best = voice;
    }
    return best;
}
