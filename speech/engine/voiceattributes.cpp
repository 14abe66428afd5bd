/*
 * Normalises language tags and age names into the forms voice tokens carry.
 */
#include "voiceattributes.h"

#include <QStringList>
#include <algorithm>

namespace VoiceAttributes {

QString bcp47(const QString &language)
{
    QStringList subtags = language.toLower().replace(QLatin1Char('_'), QLatin1Char('-')).split(QLatin1Char('-'));
    // The first subtag stays lower case, and the loop stops at "x", leaving private-use subtags
    // alone. Two letters become a region in capitals; four letters become a title-case script
    // moved to second place, so "chr-us-qaaa" gives "chr-Qaaa-US".
    for (qsizetype i = 1; i < subtags.size() && subtags[i] != QLatin1String("x"); ++i) {
        QString &subtag = subtags[i];
        if (subtag.size() == 2) {
            subtag = subtag.toUpper();
        } else if (subtag.size() == 4 && std::all_of(subtag.cbegin(), subtag.cend(), [](QChar c) { return c.isLetter(); })) {
            subtag[0] = subtag[0].toUpper();
            subtags.move(i, 1);
        }
    }
    return subtags.join(QLatin1Char('-'));
}

QString ageName(int age)
{
    // An age of 0 means unknown and counts as adult; under 13 is child, 13 to 19 teen, and 65 and
    // over senior.
    if (age == 0)
        return QStringLiteral("Adult");
    if (age < 13)
        return QStringLiteral("Child");
    if (age < 20)
        return QStringLiteral("Teen");
    if (age >= 65)
        return QStringLiteral("Senior");
    return QStringLiteral("Adult");
}

} // namespace VoiceAttributes
