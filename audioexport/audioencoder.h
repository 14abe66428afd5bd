#pragma once

#include "exportformat.h"
#include "exportquality.h"

#include <QList>
#include <QString>
#include <memory>

class CheckedFile;
class Resampler;
class StagedFile;
struct SF_VIRTUAL_IO;
struct sf_private_tag;

// Encodes 16-bit mono audio into a file of one format as it comes, converting its sample
// rate where the format needs another. Every byte goes through a CheckedFile. Failing
// calls throw LecternError with the cause, naming the file the staged one becomes.
class AudioEncoder
{
public:
    // `quality` and `bitrate` (kb/s, 0 for none) as in ExportOptions.
    AudioEncoder(const StagedFile &file, ExportFormat format, int sourceRate, ExportQuality quality, int bitrate);
    ~AudioEncoder();
    AudioEncoder(const AudioEncoder &) = delete;
    AudioEncoder &operator=(const AudioEncoder &) = delete;

    void write(const qint16 *samples, qsizetype count);
    // Writes what is still buffered and completes the file.
    void close();

private:
    void encode(const qint16 *samples, qsizetype count);
    // Converts and encodes `samples`; a null `samples` flushes what the resampler holds.
    void convert(const qint16 *samples, qsizetype count);
    bool setQuality(ExportFormat format, ExportQuality quality, int bitrate);
    [[noreturn]] void fail(const QString &what) const;

    QString m_fileName;
    std::unique_ptr<CheckedFile> m_written;
    std::unique_ptr<SF_VIRTUAL_IO> m_io;
    sf_private_tag *m_file = nullptr;
    std::unique_ptr<Resampler> m_resampler;
    QList<qint16> m_converted;
};
