#include "espeakengine.h"
#include "fliteengine.h"
#include "sandbox.h"
#include "workerchannel.h"
#include "workerserver.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define LECTERN_SANITIZED
#endif
#endif

#ifdef LECTERN_SANITIZED
// The sandbox lets no symbolizer start, and a report waiting for one could be cut short:
// the worker's reports give each frame as its library and offset, which is all that the
// check of where an engine's own fault lies needs (scripts/sanitize.sh).
extern "C" const char *__asan_default_options()
{
    return "symbolize=0";
}
#endif

// Synthesises texts for Lectern's speech layer with one engine, talking on its standard
// input, which is a socket to the program that started it.
int main(int argc, char *argv[])
{
    std::unique_ptr<TextToSpeechEngine> engine;
    if (argc == 2 && std::strcmp(argv[1], "espeak-ng") == 0)
        engine = std::make_unique<EspeakEngine>();
    else if (argc == 2 && std::strcmp(argv[1], "flite") == 0)
        engine = std::make_unique<FliteEngine>();
    if (!engine) {
        std::fprintf(stderr, "lectern-speech-worker: synthesises speech for Lectern; started by it, not by hand\n");
        return 2;
    }
    // Nothing an engine prints may reach the socket.
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
#ifdef LECTERN_SANITIZED
    // A sanitizer build opens its report file now (when it was given one): the sandbox
    // would refuse it at exit, and the report would end up in the caller's messages.
    __sanitizer_get_report_path();
#endif
    const QString unrestricted = Sandbox::restrict();
    if (!unrestricted.isEmpty())
        std::fprintf(stderr, "lectern-speech-worker: running with fewer restrictions (%s)\n", qPrintable(unrestricted));
    WorkerChannel channel(STDIN_FILENO);
    WorkerServer(*engine, channel).run();
    return 0;
}
