/*
 * Restricts the worker process. Once no_new_privs is set, Landlock refuses file system changes and
 * a seccomp filter refuses new sockets and program starts. A restriction that cannot be applied is
 * reported, not fatal: restrict returns the failures joined with "; ", empty when both took
 * effect.
 */
#include "sandbox.h"

#include <QStringList>
#include <cerrno>
#include <cstring>
#include <linux/landlock.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Every change to the file system is refused; reading stays allowed.
QString forbidWrites()
{
    // The version query returns the ABI number or -1 with errno set; below 1 means no usable
    // Landlock.
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1)
        return QStringLiteral("Landlock: %1").arg(systemError(errno));
    landlock_ruleset_attr attributes{};
    attributes.handled_access_fs = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR
                                   | LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR
                                   | LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG
                                   | LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO
                                   | LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
    // The REFER right exists from ABI 2 on; older kernels reject a ruleset naming it.
    if (abi >= 2)
        attributes.handled_access_fs |= LANDLOCK_ACCESS_FS_REFER;
    const int ruleset = int(::syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0));
    if (ruleset < 0)
        return QStringLiteral("Landlock: %1").arg(systemError(errno));
    const bool restricted = ::syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    // errno is saved before close, which may change it.
    const int error = errno;
    ::close(ruleset);
    return restricted ? QString() : QStringLiteral("Landlock: %1").arg(systemError(error));
}

// No sockets beyond the one it was given, and no programs started.
QString forbidNetworkAndPrograms()
{
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (!filter)
        return QStringLiteral("seccomp: no filter");
    int result = 0;
    // Each call fails with EPERM instead of ending the process; after the first failure no further
    // rules are added and the load is skipped.
    for (const int call : {SCMP_SYS(socket), SCMP_SYS(socketpair), SCMP_SYS(connect), SCMP_SYS(bind),
                           SCMP_SYS(execve), SCMP_SYS(execveat)}) {
        if (result == 0)
            result = seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 0);
    }
    if (result == 0)
        result = seccomp_load(filter);
    seccomp_release(filter);
    // libseccomp reports failures as negative errno values, so the sign is flipped for strerror.
    return result == 0 ? QString() : QStringLiteral("seccomp: %1").arg(systemError(-result));
}

} // namespace

namespace Sandbox {

QString restrict()
{
    // Without it, neither Landlock nor a seccomp filter may be set by an unprivileged process.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return QStringLiteral("no_new_privs: %1").arg(systemError(errno));
    QStringList missing;
    // Both restrictions are attempted even when the other fails.
    for (const QString &failure : {forbidWrites(), forbidNetworkAndPrograms()}) {
        if (!failure.isEmpty())
            missing.append(failure);
    }
    return missing.join(QLatin1String("; "));
}

} // namespace Sandbox
