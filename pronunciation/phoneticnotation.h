#pragma once

#include <QString>
#include <optional>

// Pronunciations written in a phonetic alphabet, turned into what the speech engine's
// phoneme input takes: espeak-ng's phoneme mnemonics. The tables cover the phonemes of
// English and German and the usual marks (stress, length, syllables, ties); a symbol
// outside them is named in the problem, with its code point.
class PhoneticNotation
{
public:
    enum class Alphabet { Ipa, XSampa };
    // "ipa" or "x-sampa", in any case; nothing for another alphabet.
    static std::optional<Alphabet> alphabetNamed(const QString &name);

    // IPA for X-SAMPA text, or nothing with `*problem` naming the symbol it cannot read.
    static std::optional<QString> ipaFromXSampa(const QString &xsampa, QString *problem);
    // espeak-ng mnemonics for IPA text, or nothing with `*problem` naming the symbol.
    static std::optional<QString> espeakFromIpa(const QString &ipa, QString *problem);
};
