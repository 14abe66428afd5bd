#include "speechmarkup.h"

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
    return part;
}
