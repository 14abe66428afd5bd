/*
 * Runs ffprobe for a file's format, streams and chapters as JSON. ffprobeTags then flattens the
 * tags kept at format level and stream level into one map with lower-case keys.
 */
#include "ffprobe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

QJsonObject ffprobe(const QString &file)
{
    QProcess process;
    process.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_format"), QStringLiteral("-show_streams"),
                                             QStringLiteral("-show_chapters"), QStringLiteral("-of"), QStringLiteral("json"), file});
    // A hung ffprobe fails the call instead of hanging the test.
    if (!process.waitForFinished(60000)) {
        qWarning("ffprobe %s: %s", qPrintable(file), qPrintable(process.errorString()));
        return {};
    }
    const QByteArray complaint = process.readAllStandardError().trimmed();
    // Output on stderr also counts as failure, because "-v error" prints only errors there.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !complaint.isEmpty()) {
        qWarning("ffprobe %s failed: %s", qPrintable(file), complaint.constData());
        return {};
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

QVariantMap ffprobeTags(const QJsonObject &probe)
{
    // The format comes first and the streams follow in order, so a later holder overwrites an
    // earlier tag of the same lower-cased name; a stream's "TITLE" replaces the format's "title".
    QList<QJsonObject> holders{probe.value(QStringLiteral("format")).toObject()};
    for (const QJsonValue &stream : probe.value(QStringLiteral("streams")).toArray())
        holders.append(stream.toObject());
    QVariantMap tags;
    for (const QJsonObject &holder : std::as_const(holders)) {
        const QJsonObject found = holder.value(QStringLiteral("tags")).toObject();
        for (auto it = found.begin(); it != found.end(); ++it)
            tags.insert(it.key().toLower(), it.value().toString());
    }
    return tags;
}
