/*
 * Wraps another output: each non-phoneme event is moved from the spoken text onto the original
 * through the substitution, then everything passes on.
 */
#include "substitutedoutput.h"

#include "speechevent.h"

SubstitutedOutput::SubstitutedOutput(SynthesisOutput &output, const TextSubstitution &substitution)
    : m_output(output)
    , m_substitution(substitution)
{
}

bool SubstitutedOutput::deliver(const qint16 *samples, qsizetype count, QList<SpeechEvent> &events)
{
    for (SpeechEvent &event : events) {
        if (event.type == SpeechEvent::Phoneme)
            continue;
        const TextSubstitution::Range original = m_substitution.toOriginal(event.position, event.length);
        event.position = original.start;
        // A zero or negative length stays as the voice reported it.
        if (event.length > 0)
            event.length = original.length;
    }
    return m_output.deliver(samples, count, events);
}
