/*
 * Speed is 3^(rate/10) on the clamped rate and scales 175 words a minute: rate 5 gives about 1.73,
 * about 303.
 */
#include "synthesissettings.h"

#include "speechrange.h"

#include <cmath>

namespace {
constexpr double NormalWordsPerMinute = 175;
}

double SynthesisSettings::speedFactor(int rate)
{
    return std::pow(3.0, SpeechRange::Rate.bounded(rate) / 10.0);
}

double SynthesisSettings::wordsPerMinute(int rate)
{
    return NormalWordsPerMinute * speedFactor(rate);
}
