#include "testenvironment.h"

#include <QFileInfo>
#include <QProcess>

namespace {

const char runHint[] = " Run the tests through scripts/test.sh, which starts them.";

QString missingDisplay()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("this test needs an X server and DISPLAY is not set.") + runHint;
    const QString number = display.mid(display.indexOf(QLatin1Char(':')) + 1).section(QLatin1Char('.'), 0, 0);
    if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + number))
        return QStringLiteral("this test needs an X server and none answers on DISPLAY=%1.").arg(display) + runHint;
    return {};
}

QString missingAudio()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    if (!pactl.waitForFinished(5000) || pactl.exitStatus() != QProcess::NormalExit || pactl.exitCode() != 0)
        return QStringLiteral("this test needs a PulseAudio server and none answers (PULSE_SERVER=%1).")
                   .arg(qEnvironmentVariable("PULSE_SERVER")) + runHint;
    if (TestEnvironment::sinkName().isEmpty())
        return QStringLiteral("this test listens to a null sink and LECTERN_TEST_SINK is not set.") + runHint;
    return {};
}

QString missingSessionBus()
{
    QProcess ping;
    ping.start(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                             QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                             QStringLiteral("org.freedesktop.DBus.GetId")});
    if (!ping.waitForFinished(5000) || ping.exitStatus() != QProcess::NormalExit || ping.exitCode() != 0)
        return QStringLiteral("this test needs a D-Bus session bus and none answers (DBUS_SESSION_BUS_ADDRESS=%1).")
                   .arg(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS")) + runHint;
    return {};
}

} // namespace

namespace TestEnvironment {

QString missing(int needs)
{
    QStringList reasons;
    if (needs & NeedsDisplay)
        reasons << missingDisplay();
    if (needs & NeedsAudio)
        reasons << missingAudio();
    if (needs & NeedsSessionBus)
        reasons << missingSessionBus();
    reasons.removeAll(QString());
    return reasons.join(QLatin1Char(' '));
}

QString binDir()
{
    return qEnvironmentVariable("LECTERN_BIN_DIR") + QLatin1Char('/');
}

QString sinkName()
{
    return qEnvironmentVariable("LECTERN_TEST_SINK");
}

} // namespace TestEnvironment
