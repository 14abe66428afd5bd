#include "synthesissettings.h"

#include <QtGlobal>
#include <cmath>

namespace {
constexpr double NormalWordsPerMinute = 175;
}

double SynthesisSettings::speedFactor(int rate)
{
    return std::pow(3.0, qBound(-10, rate, 10) / 10.0);
}

double SynthesisSettings::wordsPerMinute(int rate)
{
    return NormalWordsPerMinute * speedFactor(rate);
}
