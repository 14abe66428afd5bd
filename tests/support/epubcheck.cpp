/*
 * Runs EPUBCheck on one file and keeps only the lines of its combined stdout and stderr that begin
 * with ERROR or FATAL.
 */
#include "epubcheck.h"

#include <QProcess>

QStringList epubcheckErrors(const QString &file)
{
    QProcess process;
    // Debian's epubcheck is the jar itself.
    process.start(QStringLiteral("java"), {QStringLiteral("-jar"), QStringLiteral("/usr/share/java/epubcheck.jar"), file});
    // Waits up to three minutes; a run that hangs or never starts returns one explanatory line, so
    // the result is never empty for an unfinished run.
    if (!process.waitForFinished(180000))
        return {QStringLiteral("epubcheck did not finish: %1").arg(process.errorString())};
    QStringList errors;
    const QString output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("ERROR")) || line.startsWith(QLatin1String("FATAL")))
            errors.append(line);
    }
    if (errors.isEmpty() && (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0))
        errors.append(QStringLiteral("epubcheck failed: %1").arg(output.trimmed()));
    return errors;
}
