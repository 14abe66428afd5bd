#pragma once

#include "exportformat.h"

#include <QList>
#include <QString>

struct sf_private_tag;
struct soxr;

// Encodes 16-bit mono audio into a file of one format as it comes, converting its sample
// rate where the format needs another. Failing calls throw LecternError with the cause.
class AudioEncoder
{
public:
    // `quality` from 0 (smallest file) to 10 (best sound), for the lossy formats.
    AudioEncoder(const QString &fileName, ExportFormat format, int sourceRate, int quality);
    ~AudioEncoder();
    AudioEncoder(const AudioEncoder &) = delete;
    AudioEncoder &operator=(const AudioEncoder &) = delete;

    void write(const qint16 *samples, qsizetype count);
    // Writes what is still buffered and completes the file.
    void close();

private:
    void encode(const qint16 *samples, qsizetype count);
    void convert(const qint16 *samples, qsizetype count);
    bool setQuality(ExportFormat format, int quality);
    [[noreturn]] void fail(const QString &what) const;

    QString m_fileName;
    sf_private_tag *m_file = nullptr;
    soxr *m_converter = nullptr;
    double m_rateRatio = 1;
    QList<qint16> m_converted;
};
