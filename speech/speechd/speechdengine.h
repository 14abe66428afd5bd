#pragma once

#include "texttospeechengine.h"

#include <thread>

// The desktop's speech service, speech-dispatcher: the voices of its output modules,
// which the service speaks itself. Absent, with no voices, when the service is not
// running.
class SpeechdEngine final : public TextToSpeechEngine
{
public:
    SpeechdEngine();
    ~SpeechdEngine() override;

    QString name() const override;
    SpObjectTokens voices() const override;
    QString idPrefix() const override;
    void listVoicesInBackground(std::function<void(const SpObjectTokens &)> listed) override;
    bool synthesisesAudio() const override;
    std::unique_ptr<SpeechService> createService() override;
    int sampleRate(const QString &voice) const override;
    void synthesize(const SpeechText &text, const SynthesisSettings &settings, SynthesisOutput &output) override;

private:
    static SpObjectTokens listVoices();

    std::thread m_lister;
};
