#pragma once

#include <QRegularExpression>
#include <QString>

// One line of the pronunciation list: what is written, and how the voice should say it.
struct PronunciationEntry
{
    QString pattern;       // a word or phrase, or a regular expression when `isRegex`
    QString spokenAs;      // in a regular expression's entry \1..\9 stand for its groups
    bool isRegex = false;
    bool wholeWord = true; // not inside a longer word
    bool matchCase = false;
    bool isPhonemes = false; // `spokenAs` is a pronunciation in IPA, said through the engine's phonemes

    // What the entry looks for, with the whole-word and case options applied.
    QRegularExpression expression() const;
    // Why the entry cannot be used (an empty pattern, a bad expression, spaces around
    // the pattern, a tab or line break the list file cannot hold, or a phoneme the
    // engine's phoneme input has no match for), or empty when it can.
    QString problem() const;

    friend bool operator==(const PronunciationEntry &, const PronunciationEntry &) = default;
};
