#pragma once

#include "speechevent.h"

#include <QList>

// Where an engine hands the audio it synthesises: 16-bit mono samples at the voice's
// sample rate, with the events of that audio (or of audio before it), placed on the
// text's sample timeline, which starts at the text's first sample.
class SynthesisOutput
{
public:
    virtual ~SynthesisOutput() = default;

    // Takes the next audio. Returning false asks the engine to stop as soon as it can.
    virtual bool deliver(const qint16 *samples, qsizetype count, QList<SpeechEvent> &events) = 0;
};
