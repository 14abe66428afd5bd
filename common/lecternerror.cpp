/*
 * Carries a message meant for the user through std::runtime_error, converting between QString and
 * std::string.
 */
#include "lecternerror.h"

LecternError::LecternError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

QString LecternError::message() const
{
    return QString::fromStdString(what());
}
