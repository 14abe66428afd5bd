/*
 * Picks one renderer per language tag and caches it. forLanguage looks up the lowercased tag; on a
 * miss, find tries the main voice first. Failing that, it builds a renderer from another voice
 * that shares the main voice's sample rate and keeps it in m_renderers.
 */
#include "languagerenderers.h"

#include "languagevoices.h"

LanguageRenderers::LanguageRenderers(const AudioRenderer &main, const QString &mainLanguage, int rate, int volume, int pitch)
    : m_main(main)
    , m_mainLanguage(mainLanguage.isEmpty() ? main.voice()->GetAttribute(QStringLiteral("Language")) : mainLanguage)
    , m_rate(rate)
    , m_volume(volume)
    , m_pitch(pitch)
{
}

const AudioRenderer &LanguageRenderers::forLanguage(const QString &language) const
{
    // Lowercasing before both lookup and caching makes "en-GB" and "en-gb" share one entry.
    const QString tag = (language.isEmpty() ? m_mainLanguage : language).toLower();
    const auto known = m_byLanguage.constFind(tag);
    if (known != m_byLanguage.cend())
        return **known;
    const AudioRenderer &found = find(tag);
    m_byLanguage.insert(tag, &found);
    return found;
}

const AudioRenderer &LanguageRenderers::find(const QString &language) const
{
    if (LanguageVoices::speaks(*m_main.voice(), language))
        return m_main;
    SpObjectTokens fitting;
    for (const SpObjectTokenPtr &voice : AudioRenderer::voices()) {
        if (AudioRenderer::canRender(*voice) && LanguageVoices::speaks(*voice, language)
            && AudioRenderer(voice, m_rate, m_volume, m_pitch).sampleRate() == m_main.sampleRate())
            fitting.append(voice);
    }
    const SpObjectTokenPtr voice = LanguageVoices(m_main.voice(), fitting).voiceFor(language);
    if (!voice) {
        // Each missing tag is recorded once: the cache then maps it to the main renderer, so find
        // is not asked again.
        m_missing.append(language);
        return m_main;
    }
    // Each renderer is held by unique_ptr, so the references handed out and cached stay valid as
    // the vector grows.
    m_renderers.push_back(std::make_unique<AudioRenderer>(voice, m_rate, m_volume, m_pitch));
    return *m_renderers.back();
}
