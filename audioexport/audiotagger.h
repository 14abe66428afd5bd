#pragma once

#include "audiotags.h"
#include "exportformat.h"

// Writes tags and chapter marks into a finished audio file with TagLib: ID3v2 with
// CHAP/CTOC frames in MP3, Vorbis comments with CHAPTERnn/CHAPTERnnNAME in Ogg Vorbis,
// Opus and FLAC, RIFF INFO in WAV (which has no chapter marks).
class AudioTagger
{
public:
    // Throws LecternError with the cause when the file cannot be tagged.
    static void tag(const QString &fileName, ExportFormat format, const AudioTags &tags);
};
