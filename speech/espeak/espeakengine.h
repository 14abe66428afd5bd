#pragma once

#include "texttospeechengine.h"

// espeak-ng: about a hundred languages, synthesised here. The library is process-wide
// and not thread-safe: it starts once, and every text runs on the one synthesis thread.
class EspeakEngine final : public TextToSpeechEngine
{
public:
    EspeakEngine();

    QString name() const override;
    QString startError() const override;
    SpObjectTokens voices() const override;
    QString idPrefix() const override;
    int sampleRate(const QString &voice) const override;
    void synthesize(const SpeechText &text, const SynthesisSettings &settings, SynthesisOutput &output) override;

private:
    int m_sampleRate = 0;
    SpObjectTokens m_voices;
    QString m_startError;
};
