/*
 * An import error that also records whether a given password was refused.
 */
#include "passwordneeded.h"

PasswordNeeded::PasswordNeeded(const QString &message, bool wrongPassword)
    : LecternError(message)
    , m_wrongPassword(wrongPassword)
{
}

bool PasswordNeeded::wrongPassword() const
{
    return m_wrongPassword;
}
