/*
 * Registers Flite's built-in US English voices and any .flitevox files under the data folders. For
 * each voice it keeps a handle, sample rate and mean pitch in a hash, and a token in a list, both
 * keyed by the same identifier. voices() returns the tokens, and synthesize looks the chosen voice
 * up and runs one FliteSynthesis over the text with it. Built-in voices are registered before the
 * files, so a file named like one of them is skipped.
 */
#include "fliteengine.h"

#include "flitesynthesis.h"
#include "lecternerror.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <flite/flite.h>

extern "C" {
cst_voice *register_cmu_us_slt(const char *voxdir);
cst_voice *register_cmu_us_rms(const char *voxdir);
cst_voice *register_cmu_us_awb(const char *voxdir);
cst_voice *register_cmu_us_kal16(const char *voxdir);
cst_voice *register_cmu_us_kal(const char *voxdir);
void usenglish_init(cst_voice *voice);
cst_lexicon *cmulex_init(void);
}

namespace {

const QString Vendor = QStringLiteral("Flite");
const QString Prefix = QStringLiteral("flite:");
constexpr float DefaultMeanPitch = 100;

} // namespace

FliteEngine::FliteEngine()
{
    // The library is initialised before any language or voice is registered.
    flite_init();
    // Voice files name their language; these are the ones the library brings.
    flite_add_lang("eng", usenglish_init, cmulex_init);
    flite_add_lang("usenglish", usenglish_init, cmulex_init);

    addVoice(QStringLiteral("cmu_us_slt"), register_cmu_us_slt(nullptr), QStringLiteral("US English slt"), QStringLiteral("Female"));
    addVoice(QStringLiteral("cmu_us_rms"), register_cmu_us_rms(nullptr), QStringLiteral("US English rms"), QStringLiteral("Male"));
    addVoice(QStringLiteral("cmu_us_awb"), register_cmu_us_awb(nullptr), QStringLiteral("US English awb"), QStringLiteral("Male"));
    addVoice(QStringLiteral("cmu_us_kal16"), register_cmu_us_kal16(nullptr), QStringLiteral("US English kal16"), QStringLiteral("Male"));
    addVoice(QStringLiteral("cmu_us_kal"), register_cmu_us_kal(nullptr), QStringLiteral("US English kal (8 kHz)"), QStringLiteral("Male"));
    addVoiceFiles();
}

void FliteEngine::addVoice(const QString &identifier, cst_voice *voice, const QString &description, const QString &gender)
{
    // A voice that failed to register or load is left out silently, so it appears in neither the
    // hash nor the token list.
    if (!voice)
        return;
    Voice entry;
    entry.voice = voice;
    // 16000 Hz and DefaultMeanPitch are used when the voice's features lack these parameters. The
    // mean pitch is the base that FliteSynthesis scales by the pitch setting.
    entry.sampleRate = flite_get_param_int(voice->features, "sample_rate", 16000);
    entry.meanPitch = flite_get_param_float(voice->features, "int_f0_target_mean", DefaultMeanPitch);
    m_voices.insert(identifier, entry);
    const QString fullDescription = Vendor + QLatin1Char(' ') + description;
    // The token's Id is the prefix plus the bare identifier, for example "flite:cmu_us_slt", while
    // the engine identifier stays bare like the hash key.
    m_tokens.append(std::make_shared<const SpObjectToken>(Prefix + identifier, fullDescription, fullDescription, Vendor,
                                                          QStringLiteral("Adult"), gender, QStringLiteral("en-US"),
                                                          identifier));
}

// Voice files in flite/ under the data folders: the user's own first, each name once.
void FliteEngine::addVoiceFiles()
{
    const QStringList folders = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("flite"),
                                                          QStandardPaths::LocateDirectory);
    for (const QString &folder : folders) {
        const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.flitevox")}, QDir::Files, QDir::Name);
        for (const QFileInfo &file : files) {
            // completeBaseName drops only the last suffix, so "my.voice.flitevox" gives
            // "my.voice".
            const QString identifier = file.completeBaseName();
            // locateAll lists the user's folder first and each folder is sorted by name, so the
            // first file with a given name wins and later duplicates are skipped.
            if (m_voices.contains(identifier))
                continue;
            cst_voice *voice = flite_voice_load(QFile::encodeName(file.absoluteFilePath()).constData());
            // A voice file does not say whose voice it is.
            addVoice(identifier, voice, QString(identifier).replace(QLatin1Char('_'), QLatin1Char(' ')), QString());
        }
    }
}

QString FliteEngine::name() const
{
    return Vendor;
}

SpObjectTokens FliteEngine::voices() const
{
    return m_tokens;
}

QString FliteEngine::idPrefix() const
{
    return Prefix;
}

const FliteEngine::Voice &FliteEngine::voice(const QString &identifier) const
{
    const auto found = m_voices.constFind(identifier);
    if (found == m_voices.cend())
        throw LecternError(QStringLiteral("The voice %1 is not available").arg(identifier));
    return *found;
}

int FliteEngine::sampleRate(const QString &identifier) const
{
    const auto found = m_voices.constFind(identifier);
    // Unlike voice(), an unknown identifier does not throw here but gets 16000 Hz.
    return found == m_voices.cend() ? 16000 : found->sampleRate;
}

void FliteEngine::synthesize(const SpeechText &text, const SynthesisSettings &settings, SynthesisOutput &output)
{
    const Voice &chosen = voice(settings.voice);
    // The synthesis lives only for this call and changes duration and pitch features on the shared
    // voice handle, which later calls set again.
    FliteSynthesis(text, settings, output, chosen.voice, chosen.meanPitch).run();
}
