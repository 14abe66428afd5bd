/*
 * Maps espeak-ng phoneme mnemonics to PhoneSet phone ids. It tries an exact match in the English
 * table, then the mnemonic's first two characters, then its first character alone. That way
 * mnemonics of other languages still land on a near phone. A result of 0 means no phone and no
 * event.
 */
#include "espeakphonemes.h"

#include "phoneset.h"

#include <algorithm>
#include <iterator>

namespace EspeakPhonemes {

namespace {

// One table row: a mnemonic as espeak-ng names it and its phone id; several mnemonics can share
// one id.
struct MnemonicPhone
{
    const char *mnemonic;
    int phone;
};

// What espeak-ng reports for American English.
constexpr MnemonicPhone englishPhones[] = {
    {"_", 7}, {"_:", 7},
    {"0", 10}, {"A:", 10}, {"A@", 10},
    {"a", 11}, {"aa", 11},
    {"V", 12},
    {"O:", 13}, {"O@", 13}, {"O2", 13}, {"o@", 13},
    {"aU", 14},
    {"@", 15}, {"@2", 15}, {"a#", 15}, {"@L", 15},
    {"aI", 16}, {"aI3", 16},
    {"b", 17}, {"tS", 18}, {"d", 19}, {"D", 20},
    {"E", 21}, {"e@", 21},
    {"3", 22}, {"3:", 22},
    {"eI", 23}, {"f", 24}, {"g", 25}, {"h", 26},
    {"I", 27}, {"I#", 27}, {"I2", 27}, {"i@", 27}, {"i@3", 27},
    {"i", 28}, {"i:", 28},
    {"dZ", 29}, {"k", 30}, {"l", 31}, {"m", 32},
    {"n", 33}, {"n-", 33},
    {"N", 34}, {"oU", 35}, {"OI", 36}, {"p", 37},
    {"r", 38}, {"r-", 38},
    {"s", 39}, {"S", 40},
    {"t", 41}, {"t#", 41}, {"t2", 41},
    {"T", 42},
    {"U", 43}, {"U@", 43},
    {"u:", 44}, {"v", 45}, {"w", 46}, {"j", 47}, {"z", 48}, {"Z", 49},
};

// Other languages' mnemonics, by their first letter: consonants by their letter,
// vowels by the nearest English vowel.
int phoneFromLetter(char letter)
{
    // Only these leading characters map to a phone; any other gives 0, and so no phoneme event.
    switch (letter) {
    case 'a': case 'A': case '0': return 10;  // aa
    case '&': return 11;                      // ae
    case 'V': return 12;                      // ah
    case 'o': case 'O': return 13;            // ao
    case '@': return 15;                      // ax
    case 'b': case 'B': return 17;
    case 'd': return 19;
    case 'D': return 20;
    case 'e': case 'E': case 'W': case 'Y': return 21; // eh
    case '3': return 22;                      // er
    case 'f': return 24;
    case 'g': case 'G': return 25;
    case 'h': case 'x': case 'X': return 26;
    case 'I': return 27;                      // ih
    case 'i': return 28;                      // iy
    case 'c': case 'k': case 'q': return 30;
    case 'l': case 'L': return 31;
    case 'm': case 'M': return 32;
    case 'n': case 'J': return 33;
    case 'N': return 34;
    case 'p': return 37;
    case 'r': case 'R': return 38;
    case 's': return 39;
    case 'S': case 'C': return 40;
    case 't': return 41;
    case 'T': return 42;
    case 'U': return 43;                      // uh
    case 'u': case 'y': return 44;            // uw
    case 'v': return 45;
    case 'w': return 46;
    case 'j': return 47;
    case 'z': return 48;
    case 'Z': return 49;
    default: return 0;
    }
}

int exactPhone(QByteArrayView mnemonic)
{
    // A linear search over whole strings; it returns 0 on a miss, which callers test as false.
    const auto match = std::find_if(std::begin(englishPhones), std::end(englishPhones),
                                    [mnemonic](const MnemonicPhone &entry) {
                                        return mnemonic == QByteArrayView(entry.mnemonic);
                                    });
    return match == std::end(englishPhones) ? 0 : match->phone;
}

} // namespace

int phoneFromMnemonic(QByteArrayView mnemonic)
{
    // Empty mnemonics, ";" and "?" give 0; any mnemonic starting with '_' is silence.
    if (mnemonic.isEmpty() || mnemonic == ";" || mnemonic == "?")
        return 0;
    if (mnemonic.front() == '_')
        return PhoneSet::Silence;
    if (const int phone = exactPhone(mnemonic))
        return phone;
    // Two-letter units (diphthongs, affricates) before single letters.
    if (mnemonic.size() > 2) {
        // Only for three or more characters, since a two-character mnemonic has already failed the
        // exact match: "aI@" finds "aI" here.
        if (const int phone = exactPhone(mnemonic.first(2)))
            return phone;
    }
    // Last comes the first character alone: "x" reaches phoneFromLetter and gets 26, and an
    // unknown character gets 0.
    return phoneFromLetter(mnemonic.front());
}

} // namespace EspeakPhonemes
