/*
 * Mounts a tmpfs with the given options over a temporary directory and detaches it on destruction.
 * A test can remount it read-only or fill it in between.
 */
#include "smallfilesystem.h"

#include <QFile>

#include <sys/mount.h>

SmallFileSystem::SmallFileSystem(const char *options)
{
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options) == 0;
}

SmallFileSystem::~SmallFileSystem()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool SmallFileSystem::isMounted() const
{
    return m_mounted;
}

QString SmallFileSystem::path() const
{
    return m_dir.path();
}

QString SmallFileSystem::filePath(const QString &name) const
{
    return m_dir.filePath(name);
}

bool SmallFileSystem::makeReadOnly() const
{
    return ::mount(nullptr, QFile::encodeName(m_dir.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool SmallFileSystem::fill() const
{
    QFile filler(filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'x');
    // Writes whole 4096-byte blocks first. Unbuffered writes reach the filesystem at once, so a
    // short write shows the space has run out.
    while (filler.write(block) == block.size()) {
    }
    // The last partial block, byte by byte, until nothing more fits.
    while (filler.write("x", 1) == 1) {
    }
    return true;
}
