/*
 * Creates two canaries in a directory: a regular file that inotify watches for opens and reads,
 * and a FIFO that a background thread holds open for writing. A test can later ask opened()
 * whether anything touched either one. The thread and the owner share m_pipeOpened and m_stopping,
 * which are atomics. The destructor releases the thread's blocked open and then joins it.
 */
#include "canaryfiles.h"

#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

CanaryFiles::CanaryFiles(const QString &dir)
    : m_file(QDir(dir).filePath(QStringLiteral("canary.txt")))
    , m_pipe(QDir(dir).filePath(QStringLiteral("canary.fifo")))
{
    // On either failure the constructor returns with m_inotify at -1 and no thread, so isReady()
    // is false.
    if (!writeFile(m_file, "Whoever reads this was told to by a document.\n")
        || mkfifo(QFile::encodeName(m_pipe).constData(), 0600) != 0)
        return;
    // Non-blocking, so opened() can drain pending events without waiting when there are none.
    m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify >= 0 && inotify_add_watch(m_inotify, QFile::encodeName(m_file).constData(), IN_OPEN | IN_ACCESS) < 0) {
        close(m_inotify);
        m_inotify = -1;
    }
    m_pipeAnswerer = std::thread([this] { answerPipe(); });
}

CanaryFiles::~CanaryFiles()
{
    if (m_pipeAnswerer.joinable()) {
        // Opening the pipe for reading here lets the answerer's waiting open return.
        m_stopping = true;
        // m_stopping is set first, so the answerer that this open releases records nothing and
        // leaves its loop. O_NONBLOCK stops this open from waiting in turn.
        const int reader = open(QFile::encodeName(m_pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_pipeAnswerer.join();
        if (reader >= 0)
            close(reader);
    }
    if (m_inotify >= 0)
        close(m_inotify);
}

bool CanaryFiles::isReady() const
{
    return m_inotify >= 0 && m_pipeAnswerer.joinable();
}

QStringList CanaryFiles::opened()
{
    char events[4096];
    // Any event at all counts as the file being touched. The read consumes the events, so the flag
    // keeps the result.
    while (m_inotify >= 0 && read(m_inotify, events, sizeof events) > 0)
        m_fileOpened = true;
    QStringList names;
    if (m_fileOpened)
        names << QStringLiteral("canary.txt");
    if (m_pipeOpened)
        names << QStringLiteral("canary.fifo");
    return names;
}

// Opening a pipe for writing waits until someone opens it for reading.
void CanaryFiles::answerPipe()
{
    const QByteArray path = QFile::encodeName(m_pipe);
    while (!m_stopping) {
        // This open blocks until a reader opens the pipe. The writer is then closed at once, so
        // the reader sees end of file.
        const int writer = open(path.constData(), O_WRONLY | O_CLOEXEC);
        if (writer < 0)
            return;
        if (!m_stopping)
            m_pipeOpened = true;
        close(writer);
    }
}
