#pragma once

#include <QString>

// How small or good the lossy formats are written. Speech needs little: medium is near
// 28 kb/s in Opus and 40-45 kb/s in MP3, Ogg Vorbis and AAC, for mono at 22-24 kHz.
enum class ExportQuality { Low, Medium, High };

// "low", "medium" or "high"; throws LecternError for another name.
ExportQuality exportQualityFromName(const QString &name);
QString exportQualityName(ExportQuality quality);
