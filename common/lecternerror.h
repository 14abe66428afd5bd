#pragma once

#include <QString>
#include <stdexcept>

// An error raised by the programs and their libraries; its text is meant for the user.
class LecternError : public std::runtime_error
{
public:
    explicit LecternError(const QString &message);

    QString message() const;
};
