#pragma once

#include <QSaveFile>
#include <QString>

// Writes 16-bit mono PCM into a RIFF WAVE file. The audio goes to a temporary file in
// the same directory, which replaces the named file at commit(), complete.
class WaveFileWriter
{
public:
    WaveFileWriter(const QString &fileName, int sampleRate);

    QString fileName() const { return m_file.fileName(); }

    void write(const qint16 *samples, qsizetype count);
    // Completes the header and puts the file in place.
    void commit();

private:
    void writeHeader();
    void writeAll(const char *data, qint64 size);
    [[noreturn]] void fail(const QString &what) const;

    QSaveFile m_file;
    int m_sampleRate;
    quint32 m_dataBytes = 0;
};
