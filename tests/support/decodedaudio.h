#pragma once

#include <QList>
#include <QString>

// The sound of an audio file as ffmpeg decodes it: 16-bit mono samples at the file's rate.
struct DecodedAudio
{
    int rate = 0;
    QList<qint16> samples;

    double seconds() const { return rate > 0 ? double(samples.size()) / rate : 0; }
    // The level of [from, to) seconds, as a fraction of full scale; 0 outside the sound.
    double rms(double from, double to) const;
    // The first time at or after `from` where the sound reaches `level` (of full scale);
    // -1 when it does not.
    double firstAbove(double level, double from = 0) const;
};

// Empty, with ffmpeg's complaint logged, when ffmpeg could not decode `file`.
DecodedAudio decodeAudio(const QString &file);
