#include "speechdengine.h"

#include "lecternerror.h"
#include "speechdconnection.h"
#include "speechdservice.h"
#include "voiceattributes.h"

namespace {

const QString Vendor = QStringLiteral("Speech Dispatcher");
const QString Prefix = QStringLiteral("speechd:");

// A module lists each voice once as itself and again with every variant it knows:
// the voices themselves are enough.
bool isPlainVoice(const SPDVoice &voice)
{
    return !voice.variant || !*voice.variant || qstrcmp(voice.variant, "none") == 0;
}

} // namespace

SpeechdEngine::SpeechdEngine() = default;

SpeechdEngine::~SpeechdEngine()
{
    if (m_lister.joinable())
        m_lister.join();
}

void SpeechdEngine::listVoicesInBackground(std::function<void(const SpObjectTokens &)> listed)
{
    m_lister = std::thread([listed = std::move(listed)] {
        try {
            listed(listVoices());
        } catch (const LecternError &) {
            // Not running or not installed: its voices are simply absent.
        }
    });
}

SpObjectTokens SpeechdEngine::listVoices()
{
    SpObjectTokens tokens;
    const SpeechdConnection connection("voices");
    char **modules = spd_list_modules(connection.get());
    for (char **module = modules; module && *module; ++module) {
        const QString moduleName = QString::fromUtf8(*module);
        if (spd_set_output_module(connection.get(), *module) != 0)
            continue;
        SPDVoice **voices = spd_list_synthesis_voices(connection.get());
        for (SPDVoice **voice = voices; voice && *voice; ++voice) {
            if (!isPlainVoice(**voice))
                continue;
            const QString name = QString::fromUtf8((*voice)->name);
            const QString identifier = moduleName + QLatin1Char('/') + name;
            const QString language = VoiceAttributes::bcp47(QString::fromUtf8((*voice)->language));
            // A module's voice names are its own, so the module tells them apart from
            // another module's; the engine's name is the group they are listed under.
            const QString description = QStringLiteral("%1 (%2, %3)").arg(name, language, moduleName).replace(QLatin1Char('_'), QLatin1Char(' '));
            // The service says nothing of whose voice it is.
            tokens.append(std::make_shared<const SpObjectToken>(Prefix + identifier, description, description, Vendor,
                                                                QStringLiteral("Adult"), QString(), language, identifier));
        }
        free_spd_voices(voices);
    }
    free_spd_modules(modules);
    return tokens;
}

QString SpeechdEngine::name() const
{
    return Vendor;
}

SpObjectTokens SpeechdEngine::voices() const
{
    return {};
}

QString SpeechdEngine::idPrefix() const
{
    return Prefix;
}

bool SpeechdEngine::synthesisesAudio() const
{
    return false;
}

std::unique_ptr<SpeechService> SpeechdEngine::createService()
{
    return std::make_unique<SpeechdService>();
}

int SpeechdEngine::sampleRate(const QString &voice) const
{
    Q_UNUSED(voice); // the service plays its audio itself
    return 0;
}

void SpeechdEngine::synthesize(const SpeechText &, const SynthesisSettings &, SynthesisOutput &)
{
    throw LecternError(QStringLiteral("This voice can only speak aloud; pick an espeak-ng or Flite voice to save to MP3"));
}
