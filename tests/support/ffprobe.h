#pragma once

#include <QJsonObject>
#include <QString>

// What ffmpeg's ffprobe reads in the media file `file`: its "format" (with "duration" and
// "tags"), "streams" and "chapters", as ffprobe's JSON. Empty, with ffprobe's complaint
// logged, when ffprobe could not read it.
QJsonObject ffprobe(const QString &file);

// The file's tags, wherever its format keeps them (Ogg keeps them with the stream), by
// their names in lower case.
QVariantMap ffprobeTags(const QJsonObject &probe);
