/*
 * Cuts a SpeechMarkup down to one range of its text, moving positions so they count from the
 * range's start.
 */
#include "speechmarkup.h"

#include <algorithm>

SpeechMarkup SpeechMarkup::within(int start, int end) const
{
    SpeechMarkup part;
    for (const Replacement &replacement : replacements) {
        if (replacement.start >= start && replacement.end <= end)
            part.replacements.append({replacement.start - start, replacement.end - start, replacement.spoken});
    }
    for (const Pause &pause : pauses) {
        if (pause.position >= start && pause.position <= end)
            part.pauses.append({pause.position - start, pause.milliseconds});
    }
    // For within(8, 20), a replacement [10,15) becomes [2,7) and a stretch [5,12) becomes [0,4).
    for (const Prosody &stretch : prosody) {
        const int from = std::max(stretch.start, start);
        const int to = std::min(stretch.end, end);
        if (from < to)
            part.prosody.append({from - start, to - start, stretch.rateSteps, stretch.pitchSteps, stretch.volume});
    }
    return part;
}
