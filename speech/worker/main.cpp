#include "espeakengine.h"
#include "fliteengine.h"
#include "sandbox.h"
#include "workerchannel.h"
#include "workerserver.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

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
    const QString unrestricted = Sandbox::restrict();
    if (!unrestricted.isEmpty())
        std::fprintf(stderr, "lectern-speech-worker: running with fewer restrictions (%s)\n", qPrintable(unrestricted));
    WorkerChannel channel(STDIN_FILENO);
    WorkerServer(*engine, channel).run();
    return 0;
}
