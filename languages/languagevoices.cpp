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
    // Higher is better: the main voice's engine, then the very tag.
    const auto score = [&](const SpObjectTokenPtr &voice) {
        return (voice->GetAttribute(QStringLiteral("Vendor")) == engine ? 2 : 0)
               + (languageOf(*voice).compare(language, Qt::CaseInsensitive) == 0 ? 1 : 0);
    };
    SpObjectTokenPtr best;
    for (const SpObjectTokenPtr &voice : m_voices) {
        if (speaks(*voice, language) && (!best || score(voice) > score(best)))
            best = voice;
    }
    return best;
}
