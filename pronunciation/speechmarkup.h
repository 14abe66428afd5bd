#pragma once

#include <QList>
#include <QString>

// How a text is to be spoken beyond its words, from a speech document's markup: stretches
// said otherwise than written (an alias, letters spelled, phonemes) and pauses. Positions
// are UTF-16 offsets into the text.
struct SpeechMarkup
{
    struct Replacement
    {
        int start;
        int end;
        QString spoken; // may hold a PhonemeSpan
        friend bool operator==(const Replacement &, const Replacement &) = default;
    };
    struct Pause
    {
        int position;
        int milliseconds;
        friend bool operator==(const Pause &, const Pause &) = default;
    };

    // A stretch said faster or slower, higher or lower, softer: steps on the voice's
    // scales (-10 .. 10) and a factor of its volume.
    struct Prosody
    {
        int start;
        int end;
        int rateSteps = 0;
        int pitchSteps = 0;
        double volume = 1;
        friend bool operator==(const Prosody &, const Prosody &) = default;
    };

    QList<Replacement> replacements; // in order, apart from each other
    QList<Pause> pauses;             // in order
    QList<Prosody> prosody;          // in order, apart from each other

    bool isEmpty() const { return replacements.isEmpty() && pauses.isEmpty() && prosody.isEmpty(); }
    // What lies within [start, end), with positions from `start`; a replacement that
    // reaches outside is left out, a pause at `end` is kept, a stretch of prosody is cut
    // to the part inside.
    SpeechMarkup within(int start, int end) const;
};
