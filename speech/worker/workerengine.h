#pragma once

#include "synthesisworker.h"
#include "texttospeechengine.h"

#include <memory>

// An engine whose texts are synthesised in a worker process (SynthesisWorker), while
// its voices are listed here, by the same engine, which never synthesises in this
// process.
class WorkerEngine final : public TextToSpeechEngine
{
public:
    // `key` names the engine to the worker program.
    WorkerEngine(std::unique_ptr<TextToSpeechEngine> local, const QString &key);

    QString name() const override { return m_local->name(); }
    QString startError() const override { return m_local->startError(); }
    SpObjectTokens voices() const override { return m_local->voices(); }
    QString idPrefix() const override { return m_local->idPrefix(); }
    int sampleRate(const QString &voice) const override { return m_local->sampleRate(voice); }
    void synthesize(const SpeechText &text, const SynthesisSettings &settings, SynthesisOutput &output) override;

private:
    std::unique_ptr<TextToSpeechEngine> m_local;
    SynthesisWorker m_worker;
};
