/*
 * Picks the encoder for an export: MPEG-4 formats go to one encoder, and every other format goes
 * to the sndfile encoder.
 */
#include "audioencoder.h"

#include "exportoptions.h"
#include "mpeg4encoder.h"
#include "sndfileencoder.h"

std::unique_ptr<AudioEncoder> AudioEncoder::create(const StagedFile &file, const ExportOptions &options, int sourceRate,
                                                   const AudioTags &tags)
{
    if (options.format.isMpeg4())
        return std::make_unique<Mpeg4Encoder>(file, sourceRate, options.quality, tags);
    // Only this encoder is handed the format and bitrate, since it serves several formats.
    return std::make_unique<SndfileEncoder>(file, options.format, sourceRate, options.quality, options.bitrate, tags);
}
