// Restricts itself as the speech worker does, then tries what a speech engine never
// needs and prints how each try went:
//   sandboxprobe READABLE_FILE WRITABLE_DIR
#include "sandbox.h"

#include <QByteArray>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

void report(const char *what, bool worked, int error)
{
    std::printf("%s: %s\n", what, worked ? "allowed" : std::strerror(error));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3)
        return 2;
    const QString unrestricted = Sandbox::restrict();
    std::printf("restrictions: %s\n", unrestricted.isEmpty() ? "all" : qPrintable(unrestricted));

    const int readable = ::open(argv[1], O_RDONLY);
    report("read", readable >= 0, errno);

    const QByteArray path = QByteArray(argv[2]) + "/written";
    const int written = ::open(path.constData(), O_WRONLY | O_CREAT, 0600);
    report("write", written >= 0, errno);

    const int tcp = ::socket(AF_INET, SOCK_STREAM, 0);
    report("socket", tcp >= 0, errno);

    pid_t child = -1;
    char program[] = "/bin/true";
    char *arguments[] = {program, nullptr};
    const int spawned = posix_spawn(&child, program, nullptr, nullptr, arguments, environ);
    int status = 0;
    const bool ran = spawned == 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)
                     && WEXITSTATUS(status) == 0;
    // posix_spawn reports a refused exec as the child's exit status 127.
    report("exec", ran, spawned != 0 ? spawned : EPERM);
    return 0;
}
