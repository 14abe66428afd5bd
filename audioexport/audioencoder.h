#pragma once

#include "audiotags.h"

#include <QList>
#include <memory>

struct ExportOptions;
class StagedFile;

// Encodes 16-bit mono audio into a file of one format as it comes, then completes it
// with its tags and chapter marks. Failing calls throw LecternError with the cause,
// naming the file the staged one becomes.
class AudioEncoder
{
public:
    // The encoder of the options' format for audio at `sourceRate`, which writes `file`
    // and tags it with `tags`.
    static std::unique_ptr<AudioEncoder> create(const StagedFile &file, const ExportOptions &options, int sourceRate,
                                                const AudioTags &tags);

    AudioEncoder() = default;
    virtual ~AudioEncoder() = default;
    AudioEncoder(const AudioEncoder &) = delete;
    AudioEncoder &operator=(const AudioEncoder &) = delete;

    virtual void write(const qint16 *samples, qsizetype count) = 0;
    // Writes what is still buffered and completes the file with its tags, marking
    // `chapters` in it (none: no marks).
    virtual void finish(const QList<AudioTags::Mark> &chapters) = 0;
};
