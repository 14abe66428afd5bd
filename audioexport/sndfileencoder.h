#pragma once

#include "audioencoder.h"
#include "audiotags.h"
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

// Encodes into the formats libsndfile writes, converting the sample rate where the
// format needs another, and tags the finished file with AudioTagger. Every byte goes
// through a CheckedFile.
class SndfileEncoder : public AudioEncoder
{
public:
    // `quality` and `bitrate` (kb/s, 0 for none) as in ExportOptions.
    SndfileEncoder(const StagedFile &file, ExportFormat format, int sourceRate, ExportQuality quality, int bitrate,
                   const AudioTags &tags);
    ~SndfileEncoder() override;

    void write(const qint16 *samples, qsizetype count) override;
    void finish(const QList<AudioTags::Mark> &chapters) override;

private:
    // Writes what is still buffered and completes the file.
    void close();
    void encode(const qint16 *samples, qsizetype count);
    // Converts and encodes `samples`; a null `samples` flushes what the resampler holds.
    void convert(const qint16 *samples, qsizetype count);
    bool setQuality(ExportFormat format, ExportQuality quality, int bitrate);
    [[noreturn]] void fail(const QString &what) const;

    const StagedFile &m_staged;
    ExportFormat m_format;
    AudioTags m_tags;
    QString m_fileName;
    std::unique_ptr<CheckedFile> m_written;
    std::unique_ptr<SF_VIRTUAL_IO> m_io;
    sf_private_tag *m_file = nullptr;
    std::unique_ptr<Resampler> m_resampler;
    QList<qint16> m_converted;
};
