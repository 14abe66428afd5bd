/*
 * Feeds each input through an in-memory buffer to the WAVE header reader, and checks that any
 * header it accepts has one or two channels, a positive sample rate and a non-negative data size,
 * and leaves the buffer positioned within its data.
 */
#include "fuzzsupport.h"
#include "lecternerror.h"
#include "waveheader.h"

#include <QBuffer>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // fromRawData does not copy, so these bytes stay valid only during this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    try {
        const WaveHeader header = WaveHeader::read(device, QStringLiteral("fuzz.wav"));
        require(header.channels == 1 || header.channels == 2, "a header read has one or two channels");
        require(header.sampleRate > 0, "a header read has a sample rate");
        require(header.dataSize >= 0, "a header read has a data size");
        require(device.pos() <= device.size(), "the audio data starts within the file");
    } catch (const LecternError &) {
        // Refusing what is no 16-bit PCM WAVE file is the expected answer to most inputs.
    }
    return 0;
}
