/*
 * Runs soxi with one option on a file and returns its trimmed output, or an empty string after
 * logging why it failed.
 */
#include "soxi.h"

#include <QProcess>

QString soxi(const QString &option, const QString &file)
{
    QProcess process;
    process.start(QStringLiteral("soxi"), {option, file});
    // A hung soxi fails the call instead of hanging the test.
    if (!process.waitForFinished(60000)) {
        qWarning("soxi %s %s: %s", qPrintable(option), qPrintable(file), qPrintable(process.errorString()));
        return {};
    }
    // A nonzero exit or a crash logs soxi's stderr instead of returning partial output.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("soxi %s %s failed: %s", qPrintable(option), qPrintable(file),
                 process.readAllStandardError().trimmed().constData());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
