#pragma once

#include <QString>

// Voice attributes in the forms voice tokens give them.
namespace VoiceAttributes {

// A language tag in BCP 47's letter case and order: "en-us" -> "en-US",
// "cmn-latn-pinyin" -> "cmn-Latn-pinyin", "chr-US-Qaaa-x-west" -> "chr-Qaaa-US-x-west";
// underscores (as in "en_GB") become hyphens.
QString bcp47(const QString &language);

// "Child", "Teen", "Adult" or "Senior" for an age in years; 0 means unknown (an adult).
QString ageName(int age);

} // namespace VoiceAttributes
