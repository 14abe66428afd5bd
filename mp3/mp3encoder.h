#pragma once

/*
 * The MP3 encoder layer: a small C interface in the manner of the BladeEnc
 * encoder library, written over libmp3lame.
 *
 * A stream is opened with beInitStream, which says how many 16-bit samples each
 * chunk may hold (both channels counted, interleaved) and how large an output
 * buffer each chunk needs. beEncodeChunk turns one chunk into MP3 bytes,
 * beDeinitStream gives the last bytes once all chunks are in, and beCloseStream
 * releases the stream. Every call returns BE_ERR_SUCCESSFUL (0) or one of the
 * non-zero BE_ERR_* codes below.
 *
 * The first frame of the stream is a placeholder for the LAME Info tag, which
 * lets players know the exact length (encoder delay and padding). Once
 * beDeinitStream has succeeded, beInfoTag gives the finished tag, which the
 * caller writes over that first frame; it has exactly the placeholder's size.
 */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t BE_ERR;
typedef struct BeStream *HBE_STREAM;
typedef HBE_STREAM *PHBE_STREAM;

#define BE_ERR_SUCCESSFUL                 0x00000000u
#define BE_ERR_INVALID_FORMAT             0x00000001u /* dwConfig is not BE_CONFIG_MP3 */
#define BE_ERR_INVALID_FORMAT_PARAMETERS  0x00000002u /* rate, mode or bit rate not possible */
#define BE_ERR_NO_MORE_HANDLES            0x00000003u /* the encoder could not be created */
#define BE_ERR_INVALID_HANDLE             0x00000004u
#define BE_ERR_BUFFER_TOO_SMALL           0x00000005u /* more output than the announced size */
#define BE_ERR_INVALID_ARGUMENT           0x00000006u /* a null pointer where one is needed */
#define BE_ERR_TOO_MANY_SAMPLES           0x00000007u /* a chunk larger than announced */
#define BE_ERR_OUT_OF_MEMORY              0x00000008u
#define BE_ERR_ENCODING_FAILED            0x00000009u /* any other refusal of the encoder */
#define BE_ERR_STREAM_FINISHED            0x0000000Au /* a chunk after beDeinitStream */
#define BE_ERR_STREAM_NOT_FINISHED        0x0000000Bu /* beInfoTag before beDeinitStream */

#define BE_CONFIG_MP3 0

#define BE_MP3_MODE_STEREO      0
#define BE_MP3_MODE_DUALCHANNEL 2
#define BE_MP3_MODE_MONO        3

typedef struct {
    uint32_t dwConfig; /* BE_CONFIG_MP3 */
    union {
        struct {
            uint32_t dwSampleRate; /* 8000 to 48000 Hz, one of the MP3 rates */
            uint8_t byMode;        /* BE_MP3_MODE_* */
            uint16_t wBitrate;     /* kbit/s */
            int bPrivate;
            int bCRC;
            int bCopyright;
            int bOriginal;
        } mp3;
    } format;
} BE_CONFIG, *PBE_CONFIG;

/* Opens a stream. dwSamples: the most samples a chunk may hold; dwBufferSize: the
   output buffer size, in bytes, that beEncodeChunk and beDeinitStream write into. */
BE_ERR beInitStream(const BE_CONFIG *pbeConfig, uint32_t *dwSamples, uint32_t *dwBufferSize,
                    PHBE_STREAM phbeStream);

/* Encodes nSamples interleaved 16-bit samples (an incomplete last sample frame is
   left out); pdwOutput receives the number of bytes written into pOutput. */
BE_ERR beEncodeChunk(HBE_STREAM hbeStream, uint32_t nSamples, const int16_t *pSamples,
                     uint8_t *pOutput, uint32_t *pdwOutput);

/* Encodes what is still buffered and ends the stream. */
BE_ERR beDeinitStream(HBE_STREAM hbeStream, uint8_t *pOutput, uint32_t *pdwOutput);

/* The Info tag frame to write over the stream's first frame. */
BE_ERR beInfoTag(HBE_STREAM hbeStream, uint8_t *pOutput, uint32_t *pdwOutput);

/* Releases the stream; a null handle is accepted. */
BE_ERR beCloseStream(HBE_STREAM hbeStream);

#ifdef __cplusplus
}
#endif
