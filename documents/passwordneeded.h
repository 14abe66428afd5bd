#pragma once

#include "lecternerror.h"

// Thrown by an importer when the file is locked and the password it was given is missing
// or wrong; the window asks the user and opens the file again.
class PasswordNeeded : public LecternError
{
public:
    PasswordNeeded(const QString &message, bool wrongPassword);

    bool wrongPassword() const;

private:
    bool m_wrongPassword;
};
