#pragma once

#include <QList>
#include <QString>

// A kind of audio file an export writes, with what it takes to write one.
class ExportFormat
{
public:
    enum Id { Mp3, OggVorbis, Opus, Flac, Wav, M4b, M4a, Epub };

    ExportFormat(Id id = Mp3) : m_id(id) { }
    // The format with the name the command line and the dialog use ("mp3", "ogg", "opus",
    // "flac", "wav", "m4b", "m4a", "epub"); throws LecternError for another name.
    static ExportFormat fromName(const QString &name);
    static QList<ExportFormat> all();

    Id id() const { return m_id; }
    QString name() const;
    QString displayName() const;
    // Without the dot.
    QString extension() const;
    // The extension of each file of an export split into chapters: a chapter is no
    // audiobook, so M4B's are M4A files.
    QString partExtension() const;
    // Whether the export is a read-along EPUB book, its text highlighted as its audio plays.
    bool isBook() const { return m_id == Epub; }
    // The format the audio is in: a book's is MP3.
    ExportFormat audioFormat() const { return isBook() ? Mp3 : m_id; }
    // Whether the file is AAC in MPEG-4 (M4B, M4A), which FFmpeg writes; else libsndfile does.
    bool isMpeg4() const;
    // libsndfile's major and minor format; 0 for the MPEG-4 formats.
    int sndfileFormat() const;
    // The sample rate the file is written at for audio at `sourceRate`: Opus takes only
    // a few rates.
    int fileRate(int sourceRate) const;
    // Whether quality() means anything: lossless formats have none.
    bool isLossy() const;
    // Whether the file can carry chapter marks (WAV cannot).
    bool carriesChapters() const;

    bool operator==(const ExportFormat &) const = default;

private:
    Id m_id;
};
