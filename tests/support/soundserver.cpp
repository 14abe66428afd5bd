/*
 * Starts a private pulseaudio with its socket in a temporary runtime directory, and loads the test
 * null sink and an anonymous Unix socket module. It then sets PULSE_SERVER to that socket and
 * polls pactl until the server answers.
 */
#include "soundserver.h"

#include "testenvironment.h"

#include <QTest>

SoundServer::SoundServer() = default;

SoundServer::~SoundServer()
{
    kill();
}

bool SoundServer::start()
{
    const QString socket = m_runtime.filePath(QStringLiteral("pulse-native"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("pulseaudio"), {
        QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
        QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"),
        QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=%1 rate=44100 channels=1").arg(TestEnvironment::sinkName()),
        QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=%1").arg(socket),
    });
    if (!m_process.waitForStarted())
        return false;
    // Set after the server has started and before polling, so the pactl checks below already
    // connect to this server.
    qputenv("PULSE_SERVER", QStringLiteral("unix:%1").arg(socket).toLocal8Bit());
    // Each try gives pactl info up to 2 seconds; qWaitFor retries for up to 10 seconds in all.
    return QTest::qWaitFor([] {
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
        return pactl.waitForFinished(2000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
    }, 10000);
}

void SoundServer::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished();
}
