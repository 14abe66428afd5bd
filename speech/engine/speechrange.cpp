/*
 * Defines the three setting ranges and the check that refuses a value outside them.
 */
#include "speechrange.h"

#include "lecternerror.h"

const SpeechRange SpeechRange::Rate("speech rate", -10, 10);
const SpeechRange SpeechRange::Volume("volume", 0, 100);
const SpeechRange SpeechRange::Pitch("pitch", -10, 10);

int SpeechRange::checked(int value) const
{
    // Both ends are allowed; e.g. Rate takes -10 and 10 but throws on 11.
    if (value < m_minimum || value > m_maximum)
        throw LecternError(QStringLiteral("The %1 %2 is out of range (%3 to %4)")
                               .arg(QLatin1String(m_name))
                               .arg(value)
                               .arg(m_minimum)
                               .arg(m_maximum));
    return value;
}
