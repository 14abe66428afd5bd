/*
 * Checks, before a test's application object exists, that the X server, PulseAudio server and
 * D-Bus session bus the test asks for actually answer, and moves the process onto the test desktop
 * CTest assigned it. Each missing helper returns an empty string when its need is met, or a
 * sentence ending with the run hint; missing() joins the non-empty ones. enterGivenDesktop() reads
 * the NAME=VALUE files under LECTERN_DESKTOPS and must run before missing(), so that the checks
 * probe the assigned desktop's servers.
 */
#include "testenvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

namespace {

const char runHint[] = " Run the tests through scripts/test.sh, which starts them.";

QString missingDisplay()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("this test needs an X server and DISPLAY is not set.") + runHint;
    // Takes the display number between the colon and any screen suffix: "localhost:12.0" gives
    // "12", and the socket checked is /tmp/.X11-unix/X12. Without a colon, indexOf gives -1, so
    // the whole value is used.
    const QString number = display.mid(display.indexOf(QLatin1Char(':')) + 1).section(QLatin1Char('.'), 0, 0);
    if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + number))
        return QStringLiteral("this test needs an X server and none answers on DISPLAY=%1.").arg(display) + runHint;
    return {};
}

QString missingAudio()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    // A pactl that fails to start, runs past five seconds, crashes or exits non-zero all count as
    // no server answering.
    if (!pactl.waitForFinished(5000) || pactl.exitStatus() != QProcess::NormalExit || pactl.exitCode() != 0)
        return QStringLiteral("this test needs a PulseAudio server and none answers (PULSE_SERVER=%1).")
                   .arg(qEnvironmentVariable("PULSE_SERVER")) + runHint;
    // The sink is only checked once the server has answered.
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
    // GetId on the bus daemon serves as a ping; the pass or fail rule is the same as for pactl.
    if (!ping.waitForFinished(5000) || ping.exitStatus() != QProcess::NormalExit || ping.exitCode() != 0)
        return QStringLiteral("this test needs a D-Bus session bus and none answers (DBUS_SESSION_BUS_ADDRESS=%1).")
                   .arg(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS")) + runHint;
    return {};
}

// A desktop's settings as with-desktop.sh writes them: NAME=VALUE, a line each.
QHash<QString, QString> desktopSettings(const QString &desktop)
{
    QHash<QString, QString> settings;
    QFile file(qEnvironmentVariable("LECTERN_DESKTOPS") + QLatin1Char('/') + desktop + QLatin1String("/env"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return settings;
    while (!file.atEnd()) {
        // Lines with no '=', or starting with '=', are skipped. The value is everything after the
        // first '=', so "A=b=c" maps A to "b=c". An unreadable file yields an empty hash.
        const QString line = QString::fromLocal8Bit(file.readLine()).trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            settings.insert(line.left(equals), line.mid(equals + 1));
    }
    return settings;
}

} // namespace

namespace TestEnvironment {

void enterGivenDesktop()
{
    // "id:2,slots:1"
    const QString given = qEnvironmentVariable("CTEST_RESOURCE_GROUP_0_DESKTOP");
    if (given.isEmpty() || qEnvironmentVariable("LECTERN_DESKTOPS").isEmpty())
        return;
    // "id:2,slots:1" gives "id:2", then "2".
    const QString id = given.section(QLatin1Char(','), 0, 0).section(QLatin1Char(':'), 1);
    // The run starts on the first desktop; a setting it changed (a bus of its own, say) is
    // the test's.
    const QHash<QString, QString> first = desktopSettings(QStringLiteral("0"));
    const QHash<QString, QString> own = desktopSettings(id);
    for (auto it = own.cbegin(); it != own.cend(); ++it) {
        // A variable is only replaced while it still holds desktop 0's value, so anything the
        // test's own run changed stays. A variable absent from both compares as empty and is set.
        if (qEnvironmentVariable(qPrintable(it.key())) == first.value(it.key()))
            qputenv(qPrintable(it.key()), it.value().toLocal8Bit());
    }
}

QString missing(int needs)
{
    QStringList reasons;
    if (needs & NeedsDisplay)
        reasons << missingDisplay();
    if (needs & NeedsAudio)
        reasons << missingAudio();
    if (needs & NeedsSessionBus)
        reasons << missingSessionBus();
    // Passing checks add empty strings; removing them leaves an empty result when every need is
    // met, including needs of 0.
    reasons.removeAll(QString());
    return reasons.join(QLatin1Char(' '));
}

QString binDir()
{
    // An unset variable gives just "/".
    return qEnvironmentVariable("LECTERN_BIN_DIR") + QLatin1Char('/');
}

QString sinkName()
{
    return qEnvironmentVariable("LECTERN_TEST_SINK");
}

} // namespace TestEnvironment
