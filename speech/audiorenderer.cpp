/*
 * Renders text to audio through a voice's engine at a given rate, pitch and volume. The
 * constructor checks each setting against SpeechRange and throws LecternError for a missing voice,
 * a voice that no engine speaks, or an engine that cannot produce audio. render hands the engine
 * the voice's identifier, rate and pitch. Volume is applied through an AttenuatedOutput, which
 * scales the samples before they reach the caller's output. adjusted copies a renderer with its
 * settings shifted and brought back into range.
 */
#include "audiorenderer.h"

#include "lecternerror.h"
#include "speechrange.h"
#include "speechtext.h"
#include "synthesisoutput.h"
#include "texttospeechengine.h"
#include "voicecatalog.h"

#include <algorithm>
#include <cmath>

namespace {

// Scales the audio down on its way to the caller's output, as rendering into a file does.
class AttenuatedOutput : public SynthesisOutput
{
public:
    AttenuatedOutput(SynthesisOutput &output, double gain)
        : m_output(output)
        , m_gain(gain)
    {
    }

    // At full gain the samples pass through untouched. Below it they are scaled into m_scaled;
    // e.g. a gain of 0.5 turns 1001 into 501, since lround rounds halves away from zero.
    bool deliver(const qint16 *samples, qsizetype count, QList<SpeechEvent> &events) override
    {
        if (m_gain >= 1)
            return m_output.deliver(samples, count, events);
        // m_scaled is kept between calls, so each chunk only resizes it.
        m_scaled.resize(count);
        std::transform(samples, samples + count, m_scaled.begin(),
                       [this](qint16 sample) { return qint16(std::lround(sample * m_gain)); });
        return m_output.deliver(m_scaled.constData(), count, events);
    }

private:
    SynthesisOutput &m_output;
    double m_gain;
    QList<qint16> m_scaled;
};

} // namespace

// The member initializers run first, so a setting out of range throws before the voice checks.
// Volume 0..100 becomes a gain of 0.0..1.0; e.g. 80 gives 0.8.
AudioRenderer::AudioRenderer(const SpObjectTokenPtr &voice, int rate, int volume, int pitch)
    : m_voice(voice)
    , m_engine(voice ? VoiceCatalog::instance().engineFor(*voice) : nullptr)
    , m_rate(SpeechRange::Rate.checked(rate))
    , m_gain(SpeechRange::Volume.checked(volume) / 100.0)
    , m_pitch(SpeechRange::Pitch.checked(pitch))
{
    if (!m_voice)
        throw LecternError(QStringLiteral("No voice is installed"));
    if (!m_engine)
        throw LecternError(QStringLiteral("No engine speaks the voice \"%1\"").arg(m_voice->Id()));
    if (!m_engine->synthesisesAudio())
        throw LecternError(QStringLiteral("This voice can only speak aloud; pick an espeak-ng or Flite voice to export audio"));
}

SpObjectTokens AudioRenderer::voices()
{
    VoiceCatalog &catalog = VoiceCatalog::instance();
    // The start error is thrown only when no voice came up, so a partial start still lists the
    // voices it found.
    if (catalog.voices().isEmpty() && !catalog.startError().isEmpty())
        throw LecternError(catalog.startError());
    return catalog.voices();
}

SpObjectTokenPtr AudioRenderer::findVoice(const QString &name)
{
    const SpObjectTokens all = voices();
    // An empty name takes the first en-US voice, or else the first voice of all. Any other name
    // matches the Name attribute, the description or the id, ignoring case, and the first match in
    // catalog order wins.
    const auto found = std::find_if(all.cbegin(), all.cend(), [&name](const SpObjectTokenPtr &token) {
        if (name.isEmpty())
            return token->GetAttribute(QStringLiteral("Language")) == QLatin1String("en-US");
        return token->GetAttribute(QStringLiteral("Name")).compare(name, Qt::CaseInsensitive) == 0
            || token->GetDescription().compare(name, Qt::CaseInsensitive) == 0
            || token->Id().compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found != all.cend())
        return *found;
    if (name.isEmpty() && !all.isEmpty())
        return all.first();
    if (name.isEmpty())
        throw LecternError(QStringLiteral("No voice is installed"));
    throw LecternError(QStringLiteral("No installed voice is called \"%1\"").arg(name));
}

bool AudioRenderer::canRender(const SpObjectToken &voice)
{
    const TextToSpeechEngine *engine = VoiceCatalog::instance().engineFor(voice);
    return engine && engine->synthesisesAudio();
}

int AudioRenderer::sampleRate() const
{
    // The engine sets the sample rate for each of its voices separately.
    return m_engine->sampleRate(m_voice->engineIdentifier());
}

// The steps add to the current settings and are clamped rather than checked, so adjusting never
// throws; e.g. rate 8 plus 5 steps gives 10. The gain is multiplied, then kept within 0..1.
AudioRenderer AudioRenderer::adjusted(int rateSteps, int pitchSteps, double volumeFactor) const
{
    AudioRenderer renderer = *this;
    renderer.m_rate = SpeechRange::Rate.bounded(m_rate + rateSteps);
    renderer.m_pitch = SpeechRange::Pitch.bounded(m_pitch + pitchSteps);
    renderer.m_gain = std::clamp(m_gain * volumeFactor, 0.0, 1.0);
    return renderer;
}

void AudioRenderer::render(const QString &text, SynthesisOutput &output) const
{
    const SynthesisSettings settings{m_voice->engineIdentifier(), m_rate, m_pitch};
    // A new AttenuatedOutput is made for each call, so its scaling buffer lasts only for one
    // render.
    AttenuatedOutput attenuated(output, m_gain);
    m_engine->synthesize(SpeechText(text), settings, attenuated);
}
