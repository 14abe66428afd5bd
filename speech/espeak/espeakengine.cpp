/*
 * Starts espeak-ng once in synchronous mode with phoneme events. Each voice it lists becomes a
 * token whose id is "espeak-ng:" plus the engine's identifier. Each text then runs through a new
 * EspeakSynthesis at the sample rate that initialisation returned. When initialisation fails,
 * startError explains why and the voice list stays empty.
 */
#include "espeakengine.h"

#include "espeaksynthesis.h"
#include "voiceattributes.h"

#include <espeak-ng/speak_lib.h>

namespace {

const QString Vendor = QStringLiteral("eSpeak NG");

SpObjectTokenPtr tokenFor(const espeak_VOICE &voice)
{
    // Name and description are the same: the vendor, then the voice name with underscores as
    // spaces. A missing languages field gives an empty language.
    const QString description = Vendor + QLatin1Char(' ') + QString::fromUtf8(voice.name).replace(QLatin1Char('_'), QLatin1Char(' '));
    // languages: a priority byte, then the language, repeated; the first is the main one.
    const QByteArray language(voice.languages ? voice.languages + 1 : "");
    const QString identifier = QString::fromUtf8(voice.identifier);
    // Gender 2 becomes Female and any other value Male.
    return std::make_shared<const SpObjectToken>(
        QStringLiteral("espeak-ng:") + identifier, description, description, Vendor, VoiceAttributes::ageName(voice.age),
        voice.gender == 2 ? QStringLiteral("Female") : QStringLiteral("Male"),
        VoiceAttributes::bcp47(QString::fromLatin1(language)), identifier);
}

} // namespace

// espeak-ng does not start again cleanly after espeak_Terminate, so it stays initialised.
EspeakEngine::EspeakEngine()
{
    const int result = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr,
                                         espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
    // A positive result is the sample rate all voices share; zero or less means failure.
    if (result <= 0) {
        m_startError = QStringLiteral("The speech engine espeak-ng could not start: its voice data is missing or damaged");
        return;
    }
    m_sampleRate = result;
    // espeak_ListVoices(nullptr) gives every voice as an array ending in a null pointer.
    for (const espeak_VOICE *const *voice = espeak_ListVoices(nullptr); voice && *voice; ++voice)
        m_voices.append(tokenFor(**voice));
}

QString EspeakEngine::name() const
{
    return Vendor;
}

QString EspeakEngine::startError() const
{
    return m_startError;
}

SpObjectTokens EspeakEngine::voices() const
{
    return m_voices;
}

QString EspeakEngine::idPrefix() const
{
    return QStringLiteral("espeak-ng:");
}

int EspeakEngine::sampleRate(const QString &voice) const
{
    Q_UNUSED(voice); // every voice speaks at the engine's one rate
    return m_sampleRate;
}

void EspeakEngine::synthesize(const SpeechText &text, const SynthesisSettings &settings, SynthesisOutput &output)
{
    EspeakSynthesis(text, settings, output, m_sampleRate).run();
}
