#include "languagedetector.h"

#include <cld2/public/compact_lang_det.h>

namespace LanguageDetector {

Guess guess(const QString &text)
{
    // A text of two languages is neither's: it is the sentences that are looked at then.
    constexpr int MostOfTheText = 80;
    const QByteArray utf8 = text.toUtf8();
    CLD2::Language languages[3];
    int percents[3];
    int textBytes = 0;
    bool reliable = false;
    const CLD2::Language language = CLD2::ExtDetectLanguageSummary(utf8.constData(), int(utf8.size()), true, languages,
                                                                   percents, &textBytes, &reliable);
    if (language == CLD2::UNKNOWN_LANGUAGE)
        return {};
    return {QString::fromLatin1(CLD2::LanguageCode(language)), reliable && percents[0] >= MostOfTheText};
}

} // namespace LanguageDetector
