/*
 * Runs a call and returns the LecternError message it throws.
 */
#include "errorof.h"

#include "lecternerror.h"

QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const LecternError &error) {
        return error.message();
    }
    return {};
}
