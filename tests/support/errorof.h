#pragma once

#include <QString>
#include <functional>

// The message of the LecternError that `call` throws, or an empty string when it throws none.
QString errorOf(const std::function<void()> &call);
