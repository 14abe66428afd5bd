#pragma once

#include <QtGlobal>

// One sentence as the voice spoke it: from `start` to `end` in seconds of the audio, its
// words over [from, to) of the text.
struct SentenceCue
{
    double start = 0;
    double end = 0;
    int from = 0;
    int to = 0;
};

