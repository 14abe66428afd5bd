#pragma once

#include "speechmarkup.h"

#include <QByteArray>
#include <QString>

// A speech document (SSML, root <speak>): its text as shown, and how it is to be spoken.
//   break      a pause, of its time ("2s", "500ms") or strength
//   sub        its text shown, its alias spoken
//   say-as     characters/spell-out and digits spelled, ordinal with its ending, date as
//              words in its format (mdy, dmy, ymd...), telephone digit by digit; cardinal
//              and others read as written
//   phoneme    its text shown, its IPA or X-SAMPA spoken through the engine's phonemes
//   p, s       end a sentence (a blank line)
//   prosody    its rate, pitch and volume, named or as numbers (percent, dB, semitones)
//   emphasis   slower for strong, quicker and softer for reduced
// voice, mark and the rest are read as their text.
class SsmlDocument
{
public:
    // The longest pause a break makes; longer ones are cut to it.
    static constexpr int LongestPauseMs = 60 * 1000;

    QString text;
    SpeechMarkup markup;

    // Throws LecternError with the line and column when the XML is malformed, holds a
    // document type declaration, nests too deep, or has a phoneme the engine cannot say.
    static SsmlDocument parse(const QByteArray &xml);
    // Whether `head`, the start of a file, is a speech document: XML whose root is <speak>.
    static bool looksLikeSsml(const QByteArray &head);
};
