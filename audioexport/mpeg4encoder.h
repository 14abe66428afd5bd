#pragma once

#include "audioencoder.h"
#include "exportquality.h"

#include <QList>
#include <QString>
#include <memory>

class CheckedFile;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct AVStream;

// Encodes AAC with FFmpeg's own encoder into an MPEG-4 file as audiobook players read it
// (M4B, M4A): iTunes tags, the cover as the picture they show, and the chapters both as
// a QuickTime chapter track and as Nero's chapter list. Every byte goes through a
// CheckedFile; every FFmpeg failure throws LecternError with FFmpeg's cause.
class Mpeg4Encoder : public AudioEncoder
{
public:
    Mpeg4Encoder(const StagedFile &file, int sourceRate, ExportQuality quality, const AudioTags &tags);
    ~Mpeg4Encoder() override;

    void write(const qint16 *samples, qsizetype count) override;
    void finish(const QList<AudioTags::Mark> &chapters) override;

private:
    struct FreeIo { void operator()(AVIOContext *io) const; };
    struct FreeFormat { void operator()(AVFormatContext *format) const; };
    struct FreeCodec { void operator()(AVCodecContext *codec) const; };
    struct FreeFrame { void operator()(AVFrame *frame) const; };
    struct FreePacket { void operator()(AVPacket *packet) const; };

    void openEncoder(int sourceRate, ExportQuality quality);
    void openMuxer(const AudioTags &tags);
    void addCover(const CoverPicture &cover);
    void writeCover(const CoverPicture &cover);
    // Encodes the whole frames of the samples pending; with `all`, the rest too.
    void encodePending(bool all);
    // Sends `frame` (null: the end) to the encoder and writes the packets it gives back.
    void encode(const AVFrame *frame);
    void writePacket();
    void addChapters(const QList<AudioTags::Mark> &chapters);
    // Throws "`what` FILE: cause" for a negative FFmpeg `result`, or the write failure that caused it.
    void check(int result, const char *what) const;

    QString m_fileName;
    std::unique_ptr<CheckedFile> m_written;
    std::unique_ptr<AVIOContext, FreeIo> m_io;
    std::unique_ptr<AVFormatContext, FreeFormat> m_format;
    std::unique_ptr<AVCodecContext, FreeCodec> m_codec;
    std::unique_ptr<AVFrame, FreeFrame> m_frame;
    std::unique_ptr<AVPacket, FreePacket> m_packet;
    AVStream *m_audio = nullptr; // m_format's
    int m_coverIndex = -1;
    QList<float> m_pending;
    qint64 m_encoded = 0; // samples sent to the encoder
};
