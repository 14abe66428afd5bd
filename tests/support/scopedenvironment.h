#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

// Sets environment variables while it lives and puts back what they were when it goes.
class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    Q_DISABLE_COPY_MOVE(ScopedEnvironment)

    void set(const char *name, const QByteArray &value);
    void unset(const char *name);

private:
    void save(const char *name);

    struct SavedVariable
    {
        const char *name;
        std::optional<QByteArray> value;
    };
    QList<SavedVariable> m_saved;
};
