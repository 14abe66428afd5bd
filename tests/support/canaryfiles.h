#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <thread>

// Files that tell whether anything opened them: a regular file watched by inotify, and a
// pipe whose opening for reading would wait for ever, had a thread of the canary's not
// stood ready to write to it (it writes nothing, so whoever opened it reads an empty file).
class CanaryFiles
{
public:
    // Creates both in `dir`.
    explicit CanaryFiles(const QString &dir);
    ~CanaryFiles();
    Q_DISABLE_COPY_MOVE(CanaryFiles)

    QString file() const { return m_file; }
    QString pipe() const { return m_pipe; }
    // False when either could not be made or watched.
    bool isReady() const;
    // The canaries opened since they were made, by name.
    QStringList opened();

private:
    void answerPipe();

    QString m_file;
    QString m_pipe;
    int m_inotify = -1;
    std::atomic<bool> m_pipeOpened = false;
    std::atomic<bool> m_stopping = false;
    bool m_fileOpened = false;
    std::thread m_pipeAnswerer;
};
