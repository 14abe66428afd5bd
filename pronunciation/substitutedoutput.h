#pragma once

#include "synthesisoutput.h"
#include "textsubstitution.h"

// Hands on the audio of a substitution's spoken text with its events placed back on
// the original text, for writers that follow the text as it is written.
class SubstitutedOutput : public SynthesisOutput
{
public:
    SubstitutedOutput(SynthesisOutput &output, const TextSubstitution &substitution);

    bool deliver(const qint16 *samples, qsizetype count, QList<SpeechEvent> &events) override;

private:
    SynthesisOutput &m_output;
    const TextSubstitution &m_substitution;
};
