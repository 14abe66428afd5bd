#pragma once

#include <QString>
#include <QTemporaryDir>

// A small tmpfs of the test's own, which the test can fill up or make read-only.
// Mounting needs root (CAP_SYS_ADMIN); isMounted() says whether it worked.
class SmallFileSystem
{
public:
    // `options`: tmpfs mount options, such as "size=64k,mode=0755".
    explicit SmallFileSystem(const char *options);
    ~SmallFileSystem();

    bool isMounted() const;
    QString path() const;
    QString filePath(const QString &name) const;

    bool makeReadOnly() const;
    // Takes up every free byte with a file of its own; false when it could not.
    bool fill() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
