#pragma once

#include <QProcess>
#include <QTemporaryDir>

// A PulseAudio server of the test's own, with the test run's null sink, so that a test
// can take the sound away mid-speech and bring it back. Once started, the test process
// and the programs it starts (parecord among them) talk to it.
class SoundServer
{
public:
    SoundServer();
    ~SoundServer();

    // Starts the server and waits until it answers; false when it does not.
    [[nodiscard]] bool start();
    // Ends the server at once, as a crash would.
    void kill();

private:
    QTemporaryDir m_runtime;
    QProcess m_process;
};
