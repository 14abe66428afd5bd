/*
 * Runs one text through its engine and reports the outcome through finish(), with the engine's
 * error message or an empty one.
 */
#include "synthesisjob.h"

#include "lecternerror.h"
#include "texttospeechengine.h"

SynthesisJob::SynthesisJob(TextToSpeechEngine &engine, const QString &text, const SynthesisSettings &settings)
    : m_engine(engine)
    , m_text(text)
    , m_settings(settings)
    , m_sampleRate(engine.sampleRate(settings.voice))
{
}

void SynthesisJob::cancel()
{
    m_cancelled = true;
}

void SynthesisJob::run()
{
    QString error;
    // A job cancelled before it starts skips the engine but still reaches finish(), with no error.
    if (!m_cancelled) {
        try {
            m_engine.synthesize(m_text, m_settings, *this);
        } catch (const LecternError &e) {
            error = e.message();
        }
    }
    finish(error);
}
