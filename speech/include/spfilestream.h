#pragma once

#include "speechenums.h"

#include <QString>
#include <memory>

class WaveFileWriter;

// A wave file that a voice renders into. The file is written under a temporary
// name and appears under its own name, complete, at Close. When the rendering into it
// failed (Speak threw), Close drops the unfinished file and leaves any older one alone.
class SpFileStream
{
public:
    SpFileStream();
    ~SpFileStream();

    int FormatType() const;
    void setFormatType(int formatType); // only SAFT44kHz16BitMono

    void Open(const QString &fileName, int fileMode = SSFMCreateForWrite, bool doEvents = false);
    void Close();
    bool isOpen() const;

    // Used by the voice while rendering.
    void write(const qint16 *samples, qsizetype count);

private:
    friend class FileRenderJob;
    friend class FileRenderer;
    // The rendering failed: what was written must not become the file.
    void abandon();

    int m_formatType = SAFT44kHz16BitMono;
    std::unique_ptr<WaveFileWriter> m_writer;
    bool m_abandoned = false;
};
