#pragma once

#include "texttospeechengine.h"

#include <QHash>

struct cst_voice_struct;

// Flite: US English voices synthesised here, the ones built into the library and any
// .flitevox voice files in the user's and the system's data folders (flite/).
class FliteEngine final : public TextToSpeechEngine
{
public:
    FliteEngine();

    QString name() const override;
    SpObjectTokens voices() const override;
    QString idPrefix() const override;
    int sampleRate(const QString &voice) const override;
    void synthesize(const SpeechText &text, const SynthesisSettings &settings, SynthesisOutput &output) override;

private:
    struct Voice
    {
        cst_voice_struct *voice = nullptr;
        int sampleRate = 0;
        float meanPitch = 0; // Hz
    };

    void addVoice(const QString &identifier, cst_voice_struct *voice, const QString &description, const QString &gender);
    void addVoiceFiles();
    const Voice &voice(const QString &identifier) const;

    SpObjectTokens m_tokens;
    QHash<QString, Voice> m_voices;
};
