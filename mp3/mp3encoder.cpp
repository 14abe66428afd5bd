/*
 * Implements the BladeEnc-style encoder calls over LAME. beInitStream checks the configuration
 * against the MP3 rate and bit rate tables, creates and configures a LAME encoder inside a heap
 * BeStream, and reports chunk and buffer sizes derived from LAME's frame size. Chunks then go
 * through beEncodeChunk; beDeinitStream flushes and marks the stream finished, and only after that
 * does beInfoTag give the tag frame. beCloseStream deletes the stream, whose destructor closes
 * LAME.
 */
#include "mp3encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <array>
#include <new>

// maxSamples counts the samples of all channels; bufferSize is the output size every call assumes
// pOutput holds; finished is set by a successful flush.
struct BeStream
{
    lame_global_flags *lame = nullptr;
    int channels = 1;
    uint32_t maxSamples = 0;
    uint32_t bufferSize = 0;
    bool finished = false;

    ~BeStream()
    {
        if (lame)
            lame_close(lame);
    }
};

namespace {

constexpr std::array<uint32_t, 3> mpeg1Rates = {32000, 44100, 48000};
constexpr std::array<uint32_t, 6> mpeg2Rates = {8000, 11025, 12000, 16000, 22050, 24000};
constexpr std::array<uint16_t, 14> mpeg1Bitrates = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr std::array<uint16_t, 14> mpeg2Bitrates = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

template <typename Table, typename Value>
bool contains(const Table &table, Value value)
{
    return std::find(table.begin(), table.end(), value) != table.end();
}

// LAME would quietly pick the nearest rate and bit rate; a caller asking for
// something MP3 cannot hold is told so instead.
bool isPossible(const BE_CONFIG &config)
{
    // Only modes 0, 2 and 3 are accepted. Example: 44100 Hz at 128 kbit/s passes through the
    // MPEG-1 tables and 22050 Hz at 144 through the MPEG-2 ones, while 44100 Hz at 144 or 22050 Hz
    // at 192 is refused.
    const auto &mp3 = config.format.mp3;
    const bool modeKnown = mp3.byMode == BE_MP3_MODE_STEREO || mp3.byMode == BE_MP3_MODE_DUALCHANNEL
                           || mp3.byMode == BE_MP3_MODE_MONO;
    if (contains(mpeg1Rates, mp3.dwSampleRate))
        return modeKnown && contains(mpeg1Bitrates, mp3.wBitrate);
    if (contains(mpeg2Rates, mp3.dwSampleRate))
        return modeKnown && contains(mpeg2Bitrates, mp3.wBitrate);
    return false;
}

void configure(lame_global_flags *lame, const BE_CONFIG &config)
{
    const auto &mp3 = config.format.mp3;
    const bool mono = mp3.byMode == BE_MP3_MODE_MONO;
    lame_set_num_channels(lame, mono ? 1 : 2);
    // Input and output rates are equal, so LAME does not resample.
    lame_set_in_samplerate(lame, int(mp3.dwSampleRate));
    lame_set_out_samplerate(lame, int(mp3.dwSampleRate));
    lame_set_mode(lame, MPEG_mode(mp3.byMode));
    lame_set_brate(lame, mp3.wBitrate);
    lame_set_VBR(lame, vbr_off);
    lame_set_extension(lame, mp3.bPrivate ? 1 : 0);
    lame_set_error_protection(lame, mp3.bCRC ? 1 : 0);
    lame_set_copyright(lame, mp3.bCopyright ? 1 : 0);
    lame_set_original(lame, mp3.bOriginal ? 1 : 0);
    // LAME writes the Info tag placeholder as the first frame; automatic ID3 tags are off, so no
    // tag bytes come before that frame.
    lame_set_bWriteVbrTag(lame, 1);
    lame_set_write_id3tag_automatic(lame, 0);
}

// LAME's own bound on the bytes one call may produce for a number of samples per channel.
uint32_t worstCaseBytes(int samplesPerChannel)
{
    // Example: for 1152 samples per channel, 1152 + 288 + 7200 = 8640 bytes.
    return uint32_t(samplesPerChannel + samplesPerChannel / 4 + 7200);
}

BE_ERR errorOfLame(int result)
{
    // LAME gives -1 for a too small output buffer and -2 for a failed allocation; every other
    // negative result becomes a general failure.
    switch (result) {
    case -1:
        return BE_ERR_BUFFER_TOO_SMALL;
    case -2:
        return BE_ERR_OUT_OF_MEMORY;
    default:
        return BE_ERR_ENCODING_FAILED;
    }
}

} // namespace

BE_ERR beInitStream(const BE_CONFIG *pbeConfig, uint32_t *dwSamples, uint32_t *dwBufferSize,
                    PHBE_STREAM phbeStream)
{
    if (!pbeConfig || !dwSamples || !dwBufferSize || !phbeStream)
        return BE_ERR_INVALID_ARGUMENT;
    *phbeStream = nullptr;
    if (pbeConfig->dwConfig != BE_CONFIG_MP3)
        return BE_ERR_INVALID_FORMAT;
    if (!isPossible(*pbeConfig))
        return BE_ERR_INVALID_FORMAT_PARAMETERS;

    BeStream *stream = new (std::nothrow) BeStream;
    if (!stream)
        return BE_ERR_OUT_OF_MEMORY;
    stream->lame = lame_init();
    if (!stream->lame) {
        delete stream;
        return BE_ERR_NO_MORE_HANDLES;
    }
    configure(stream->lame, *pbeConfig);
    if (lame_init_params(stream->lame) < 0) {
        // Deleting the stream runs its destructor, which closes the LAME handle already created.
        delete stream;
        return BE_ERR_INVALID_FORMAT_PARAMETERS;
    }

    const int frameSize = lame_get_framesize(stream->lame);
    stream->channels = lame_get_num_channels(stream->lame);
    // Example: a stereo stream with a 1152-sample frame takes chunks of up to 2304 samples.
    stream->maxSamples = uint32_t(frameSize * stream->channels);
    stream->bufferSize = worstCaseBytes(frameSize);
    *dwSamples = stream->maxSamples;
    *dwBufferSize = stream->bufferSize;
    *phbeStream = stream;
    return BE_ERR_SUCCESSFUL;
}

BE_ERR beEncodeChunk(HBE_STREAM hbeStream, uint32_t nSamples, const int16_t *pSamples,
                     uint8_t *pOutput, uint32_t *pdwOutput)
{
    if (!hbeStream)
        return BE_ERR_INVALID_HANDLE;
    if (!pOutput || !pdwOutput || (nSamples > 0 && !pSamples))
        return BE_ERR_INVALID_ARGUMENT;
    *pdwOutput = 0;
    if (hbeStream->finished)
        return BE_ERR_STREAM_FINISHED;
    if (nSamples > hbeStream->maxSamples)
        return BE_ERR_TOO_MANY_SAMPLES;

    // Chunks are cut to whole sample frames: 2303 stereo samples give 1151 per channel and the
    // last sample is dropped; fewer samples than channels encode nothing and still succeed.
    const int perChannel = int(nSamples) / hbeStream->channels;
    if (perChannel == 0)
        return BE_ERR_SUCCESSFUL;
    // LAME takes non-const buffers but only reads them.
    short *samples = const_cast<short *>(pSamples);
    // Mono passes the same buffer for both channel arguments; stereo input stays interleaved.
    const int bytes = hbeStream->channels == 1
        ? lame_encode_buffer(hbeStream->lame, samples, samples, perChannel, pOutput, int(hbeStream->bufferSize))
        : lame_encode_buffer_interleaved(hbeStream->lame, samples, perChannel, pOutput, int(hbeStream->bufferSize));
    if (bytes < 0)
        return errorOfLame(bytes);
    *pdwOutput = uint32_t(bytes);
    return BE_ERR_SUCCESSFUL;
}

BE_ERR beDeinitStream(HBE_STREAM hbeStream, uint8_t *pOutput, uint32_t *pdwOutput)
{
    if (!hbeStream)
        return BE_ERR_INVALID_HANDLE;
    if (!pOutput || !pdwOutput)
        return BE_ERR_INVALID_ARGUMENT;
    *pdwOutput = 0;
    if (hbeStream->finished)
        return BE_ERR_STREAM_FINISHED;
    const int bytes = lame_encode_flush(hbeStream->lame, pOutput, int(hbeStream->bufferSize));
    if (bytes < 0)
        return errorOfLame(bytes);
    // Set only after a successful flush, so a failed flush leaves the stream unfinished and
    // beInfoTag still refused.
    hbeStream->finished = true;
    *pdwOutput = uint32_t(bytes);
    return BE_ERR_SUCCESSFUL;
}

BE_ERR beInfoTag(HBE_STREAM hbeStream, uint8_t *pOutput, uint32_t *pdwOutput)
{
    if (!hbeStream)
        return BE_ERR_INVALID_HANDLE;
    if (!pOutput || !pdwOutput)
        return BE_ERR_INVALID_ARGUMENT;
    *pdwOutput = 0;
    if (!hbeStream->finished)
        return BE_ERR_STREAM_NOT_FINISHED;
    const size_t bytes = lame_get_lametag_frame(hbeStream->lame, pOutput, hbeStream->bufferSize);
    if (bytes == 0)
        return BE_ERR_ENCODING_FAILED;
    // A result above the buffer size means the frame needed more room than was given.
    if (bytes > hbeStream->bufferSize)
        return BE_ERR_BUFFER_TOO_SMALL;
    *pdwOutput = uint32_t(bytes);
    return BE_ERR_SUCCESSFUL;
}

BE_ERR beCloseStream(HBE_STREAM hbeStream)
{
    // Deleting a null handle does nothing; otherwise the destructor closes LAME.
    delete hbeStream;
    return BE_ERR_SUCCESSFUL;
}
