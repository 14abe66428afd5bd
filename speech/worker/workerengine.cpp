/*
 * Only synthesis goes to the worker process, which knows the engine by `key`; every query is
 * answered by the in-process engine.
 */
#include "workerengine.h"

WorkerEngine::WorkerEngine(std::unique_ptr<TextToSpeechEngine> local, const QString &key)
    : m_local(std::move(local))
    , m_worker(key)
{
}

void WorkerEngine::synthesize(const SpeechText &text, const SynthesisSettings &settings, SynthesisOutput &output)
{
    m_worker.synthesize(text, settings, output);
}
