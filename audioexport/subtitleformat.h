#pragma once

#include <QString>

// The kinds of subtitle file written beside the audio.
enum class SubtitleFormat { None, Srt, WebVtt, Lrc };

// "srt", "vtt", "lrc"; throws LecternError for another name.
SubtitleFormat subtitleFormatFromName(const QString &name);
// The file name extension, without the dot.
QString subtitleExtension(SubtitleFormat format);
