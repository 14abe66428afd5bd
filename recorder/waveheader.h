#pragma once

#include <QString>

class QIODevice;

// The format and extent of the audio data in a RIFF WAVE file holding 16-bit PCM samples.
class WaveHeader
{
public:
    // Reads the header at the start of `device` and leaves the device at the first
    // byte of audio data. Throws LecternError naming the cause when the file, called
    // `name` in the message, is not a 16-bit PCM WAVE file of one or two channels.
    static WaveHeader read(QIODevice &device, const QString &name);

    int sampleRate = 0;
    int channels = 0;
    // Bytes of audio data the header claims; when it leaves the length open, what the
    // device holds after the header.
    qint64 dataSize = 0;
};
