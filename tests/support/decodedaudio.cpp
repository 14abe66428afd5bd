/*
 * Decodes a file with ffmpeg into 16-bit mono samples and takes the sample rate from the first
 * stream ffprobe reports. rms() and firstAbove() turn seconds into sample indices by multiplying
 * by that rate, and measure levels as fractions of full scale.
 */
#include "decodedaudio.h"

#include "ffprobe.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <cmath>
#include <cstring>

double DecodedAudio::rms(double from, double to) const
{
    // Truncation, then clamping: at rate 22050, the range 0.5 to 1.0 reads samples 11025 through
    // 22049, or fewer if the sound ends sooner.
    const qsizetype first = std::max<qsizetype>(0, qsizetype(from * rate));
    const qsizetype last = std::min<qsizetype>(samples.size(), qsizetype(to * rate));
    if (last <= first)
        return 0;
    double sum = 0;
    for (qsizetype i = first; i < last; ++i)
        sum += double(samples.at(i)) * samples.at(i);
    // Dividing by 32768 maps full scale to 1, so a constant -32768 gives exactly 1.0.
    return std::sqrt(sum / double(last - first)) / 32768.0;
}

double DecodedAudio::firstAbove(double level, double from) const
{
    for (qsizetype i = std::max<qsizetype>(0, qsizetype(from * rate)); i < samples.size(); ++i) {
        // A level of 0.5 needs a magnitude of at least 16384.
        if (std::abs(samples.at(i)) >= level * 32768)
            return double(i) / rate;
    }
    return -1;
}

DecodedAudio decodeAudio(const QString &file)
{
    const QJsonArray streams = ffprobe(file).value(QStringLiteral("streams")).toArray();
    DecodedAudio audio;
    if (streams.isEmpty())
        return audio;
    // ffprobe gives sample_rate as a JSON string. A missing or unparsable value becomes 0, which
    // seconds() treats as no sound.
    const int rate = streams.first().toObject().value(QStringLiteral("sample_rate")).toString().toInt();
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                                            QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("s16le"),
                                            QStringLiteral("-")});
    // The exit status and exit code are checked too, because a crashed or failing ffmpeg still
    // finishes.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("ffmpeg %s failed: %s", qPrintable(file), process.readAllStandardError().constData());
        return audio;
    }
    const QByteArray bytes = process.readAllStandardOutput();
    audio.rate = rate;
    // s16le output has two bytes per sample, so an odd trailing byte is dropped.
    audio.samples.resize(bytes.size() / 2);
    std::memcpy(audio.samples.data(), bytes.constData(), size_t(audio.samples.size()) * 2);
    return audio;
}
