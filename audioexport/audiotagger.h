#pragma once

#include "audiotags.h"
#include "exportformat.h"

class StagedFile;

// Writes tags, the cover and chapter marks into a finished audio file with TagLib: ID3v2
// with an APIC cover and CHAP/CTOC frames in MP3, Vorbis comments with CHAPTERnn/CHAPTERnnNAME
// in Ogg Vorbis, Opus and FLAC (the cover a picture block of FLAC's, in Ogg a
// METADATA_BLOCK_PICTURE comment), RIFF INFO in WAV (which has no chapter marks nor cover).
class AudioTagger
{
public:
    // Tags the staged file; throws LecternError with the cause, naming the file it will
    // be, when it cannot be tagged.
    static void tag(const StagedFile &file, ExportFormat format, const AudioTags &tags);
};
