#pragma once

#include <QtGlobal>

// What the engine reports about its audio, placed on the audio's sample timeline.
// Positions and lengths are UTF-16 offsets into the spoken text.
struct SpeechEvent
{
    enum Type { Sentence, Word, Phoneme };

    Type type = Word;
    qint64 sample = 0;  // first sample of the audio the event belongs to
    int position = 0;   // Sentence, Word
    int length = 0;     // Word; Sentence when the engine knows where the sentence ends, else 0
    int phone = 0;      // Phoneme: phone id, 1..49
    int nextPhone = 0;  // Phoneme: the phone that follows
    int duration = 0;   // Phoneme: milliseconds until the next phone
};
