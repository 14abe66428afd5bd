/*
 * Runs one engine's synthesis in a child process and passes its output back to the caller.
 * synthesize() holds m_mutex for the whole text. It starts the worker through start() when there
 * is no channel, sends one Synthesize request over the WorkerChannel, and then receive() hands
 * each Audio message to the caller's SynthesisOutput until Done. A closed, malformed or silent
 * stream goes through lost(), which calls stop() and throws. After that m_channel is null, so the
 * next text spawns a fresh worker. stop() closes the channel first, then kills and reaps the
 * child; the destructor calls it too.
 */
#include "synthesisworker.h"

#include "lecternerror.h"
#include "speechtext.h"
#include "synthesisoutput.h"
#include "workerchannel.h"
#include "workermessages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

// The parent's environment, passed to the spawned worker as it is.
extern char **environ;

namespace {

const QString ProgramName = QStringLiteral("lectern-speech-worker");
// Engines hand over audio many times a second: this long without any is a hang.
constexpr int SilenceBeforeHangMs = 30000;

// The text for an errno value, as strerror gives it in the locale's encoding.
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

SynthesisWorker::SynthesisWorker(const QString &engine)
    : m_engine(engine)
{
}

SynthesisWorker::~SynthesisWorker()
{
    stop();
}

QString SynthesisWorker::program()
{
    // Without a QCoreApplication there is no application directory, so only the build directory is
    // tried.
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + ProgramName;
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    // The string literal is joined at compile time. This path is returned whether or not a file
    // exists there, so a missing worker surfaces as the posix_spawn error in start().
    return QStringLiteral(LECTERN_BUILD_BIN_DIR "/") + ProgramName;
}

void SynthesisWorker::synthesize(const SpeechText &text, const SynthesisSettings &settings, SynthesisOutput &output)
{
    // Held from the request to Done, so two callers never interleave messages on the one channel.
    QMutexLocker locker(&m_mutex);
    if (!m_channel)
        start();
    // A failed send means the worker is gone: lost() throws, so receive() is not reached.
    if (!m_channel->send(WorkerChannel::Synthesize, WorkerMessages::request(text.text(), settings)))
        lost(QStringLiteral("stopped"));
    receive(output);
}

void SynthesisWorker::receive(SynthesisOutput &output)
{
    // After a Stop, the remaining Audio is still read up to Done, which keeps the stream in step
    // for the next text.
    bool stopping = false;
    QList<qint16> samples;
    QList<SpeechEvent> events;
    for (;;) {
        WorkerChannel::Kind kind{};
        QByteArray payload;
        // The timeout restarts with each message, so a long text is fine as long as audio keeps
        // arriving.
        const WorkerChannel::Result result = m_channel->receive(kind, payload, SilenceBeforeHangMs);
        if (result == WorkerChannel::TimedOut)
            lost(QStringLiteral("stopped responding"));
        if (result == WorkerChannel::Closed)
            lost(QStringLiteral("stopped"));
        if (kind == WorkerChannel::Done) {
            QString error;
            if (!WorkerMessages::readDone(payload, error))
                lost(QStringLiteral("stopped"));
            // An error the engine reported is rethrown without a restart, because the worker is
            // still in step.
            if (!error.isEmpty())
                throw LecternError(error);
            return;
        }
        // Any kind other than Done or Audio, or an unreadable audio payload, means the stream is
        // out of step.
        if (kind != WorkerChannel::Audio || !WorkerMessages::readAudio(payload, samples, events))
            lost(QStringLiteral("stopped"));
        // What comes after a Stop was under way already: it is dropped.
        if (!stopping && !output.deliver(samples.constData(), samples.size(), events)) {
            // deliver() returning false asks to stop; only one Stop is sent.
            stopping = true;
            if (!m_channel->send(WorkerChannel::Stop))
                lost(QStringLiteral("stopped"));
        }
    }
}

void SynthesisWorker::lost(const QString &what)
{
    // stop() runs first, so the next synthesize() finds no channel and starts a new worker.
    stop();
    throw LecternError(QStringLiteral("The speech engine %1 on this text; it has been restarted.").arg(what));
}

void SynthesisWorker::start()
{
    // sockets[0] stays in this process and sockets[1] becomes the worker's standard input; dup2
    // clears close-on-exec on that copy only.
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        throw LecternError(QStringLiteral("The speech engine could not be started: %1").arg(systemError(errno)));
    const QByteArray path = QFile::encodeName(program());
    const QByteArray engine = m_engine.toUtf8();
    char *arguments[] = {const_cast<char *>(path.constData()), const_cast<char *>(engine.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The worker talks on its standard input.
    posix_spawn_file_actions_adddup2(&actions, sockets[1], STDIN_FILENO);
    // The child's end is closed here right after the spawn. If this process kept it open, a dead
    // worker's connection would never read as closed.
    const int error = posix_spawn(&m_pid, path.constData(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(sockets[1]);
    if (error != 0) {
        ::close(sockets[0]);
        // A failed spawn may have written m_pid; -1 tells stop() that there is no child.
        m_pid = -1;
        throw LecternError(QStringLiteral("The speech engine could not be started (%1): %2")
                               .arg(QString::fromLocal8Bit(path), systemError(error)));
    }
    // The channel owns sockets[0] from here on.
    m_channel = std::make_unique<WorkerChannel>(sockets[0]);
}

void SynthesisWorker::stop()
{
    // Closing its connection ends a worker that waits for a text; one that hangs is killed.
    m_channel.reset();
    // There is nothing to kill when no worker started or it was already reaped.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    // Reaping the killed child leaves no zombie; the wait is retried only when a signal interrupts
    // it.
    while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}
