#pragma once

#include <QString>

// How a text is to be synthesised: the voice, in the engine's own name for it, and the
// rate and pitch on the voice's scales.
struct SynthesisSettings
{
    QString voice;
    int rate = 0;  // -10 .. 10
    int pitch = 0; // -10 .. 10

    // How much faster than normal: three times as fast at 10, a third at -10.
    static double speedFactor(int rate);
    // Words a minute for a rate: 175 at 0.
    static double wordsPerMinute(int rate);
};
