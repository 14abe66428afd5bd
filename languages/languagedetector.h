#pragma once

#include <QString>

// Which language a text is in, as Compact Language Detector 2 finds it.
namespace LanguageDetector {

struct Guess
{
    QString language; // a BCP 47 tag; empty when nothing was found
    bool reliable = false; // the detector is sure of it, and the text is mostly that language
};

Guess guess(const QString &text);

} // namespace LanguageDetector
