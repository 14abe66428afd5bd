/*
 * Saves each variable's prior state before set or unset changes it, and replays those records in
 * reverse order when destroyed.
 */
#include "scopedenvironment.h"

#include <QtGlobal>

ScopedEnvironment::~ScopedEnvironment()
{
    // Newest first: a variable set twice gets its first value back.
    for (auto saved = m_saved.crbegin(); saved != m_saved.crend(); ++saved) {
        if (saved->value)
            qputenv(saved->name, *saved->value);
        else
            qunsetenv(saved->name);
    }
}

void ScopedEnvironment::set(const char *name, const QByteArray &value)
{
    save(name);
    qputenv(name, value);
}

void ScopedEnvironment::unset(const char *name)
{
    save(name);
    qunsetenv(name);
}

void ScopedEnvironment::save(const char *name)
{
    // nullopt marks a variable that was unset, as opposed to one set to empty, so the destructor
    // unsets it again.
    m_saved << SavedVariable{name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt};
}
