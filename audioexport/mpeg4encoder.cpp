/*
 * Encodes 16-bit mono samples to AAC and muxes them into an MPEG-4 file through custom I/O over a
 * CheckedFile. The constructor opens the encoder, then the muxer, which writes the header and the
 * cover at once. write converts samples to floats and encodes every whole frame, keeping the
 * remainder pending. finish flushes the remainder and then the encoder, adds the chapters and
 * writes the trailer. Every FFmpeg result goes through check, which first raises any write failure
 * the CheckedFile kept.
 */
#include "mpeg4encoder.h"

#include "checkedfile.h"
#include "lecternerror.h"
#include "stagedfile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
}

#include <QFileInfo>
#include <cstring>

namespace {

// The buffer is allocated with av_malloc because the I/O context may swap it for another, and
// FreeIo frees it with av_freep.
constexpr int IoBufferSize = 64 * 1024;

// FFmpeg 6.1 made the written buffer const.
#if LIBAVFORMAT_VERSION_INT >= AV_VERSION_INT(61, 0, 0)
using WrittenBuffer = const uint8_t *;
#else
using WrittenBuffer = uint8_t *;
#endif

// The muxer writes through these into the CheckedFile, which keeps any failure.
CheckedFile &fileOf(void *user)
{
    // `user` is the CheckedFile handed to avio_alloc_context in openMuxer.
    return *static_cast<CheckedFile *>(user);
}

int writeBuffer(void *user, WrittenBuffer data, int size)
{
    // A short write tells FFmpeg there was an I/O error; the CheckedFile keeps the failure itself,
    // and check raises that in place of FFmpeg's result.
    return fileOf(user).write(reinterpret_cast<const char *>(data), size) == size ? size : AVERROR(EIO);
}

int64_t seekFile(void *user, int64_t offset, int whence)
{
    CheckedFile &file = fileOf(user);
    // AVSEEK_SIZE asks for the size rather than a move; the AVSEEK_FORCE hint is masked off before
    // whence reaches the file.
    if (whence & AVSEEK_SIZE)
        return file.size();
    const qint64 position = file.seek(offset, whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(EIO) : position;
}

QString causeOf(int error)
{
    char cause[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, cause, sizeof cause);
    return QString::fromUtf8(cause);
}

// Speech in mono needs little. FFmpeg's encoder spends about a third more than it is
// asked on speech at 22-24 kHz: these come to near 32, 44 and 60 kb/s, as the other
// lossy formats take.
int64_t bitRate(ExportQuality quality)
{
    switch (quality) {
    case ExportQuality::Low: return 24000;
    case ExportQuality::Medium: return 32000;
    case ExportQuality::High: return 48000;
    }
    Q_UNREACHABLE();
}

void setTag(AVDictionary **tags, const char *key, const QString &value)
{
    // Empty values write no tag. A failure to set one is treated as running out of memory.
    if (!value.isEmpty() && av_dict_set(tags, key, value.toUtf8().constData(), 0) < 0)
        throw std::bad_alloc();
}

} // namespace

void Mpeg4Encoder::FreeIo::operator()(AVIOContext *io) const
{
    // The buffer is freed through io->buffer rather than the pointer first given, since FFmpeg may
    // have replaced it.
    av_freep(&io->buffer);
    avio_context_free(&io);
}

void Mpeg4Encoder::FreeFormat::operator()(AVFormatContext *format) const
{
    avformat_free_context(format);
}

void Mpeg4Encoder::FreeCodec::operator()(AVCodecContext *codec) const
{
    avcodec_free_context(&codec);
}

void Mpeg4Encoder::FreeFrame::operator()(AVFrame *frame) const
{
    av_frame_free(&frame);
}

void Mpeg4Encoder::FreePacket::operator()(AVPacket *packet) const
{
    av_packet_free(&packet);
}

Mpeg4Encoder::Mpeg4Encoder(const StagedFile &file, int sourceRate, ExportQuality quality, const AudioTags &tags)
    : m_fileName(file.fileName())
    , m_written(std::make_unique<CheckedFile>(file.stagingName(), file.fileName()))
    , m_frame(av_frame_alloc())
    , m_packet(av_packet_alloc())
{
    if (!m_frame || !m_packet)
        throw std::bad_alloc();
    // FFmpeg's own log would go to the terminal beside ours; its failures come back as
    // results, which are reported with their causes.
    av_log_set_level(AV_LOG_QUIET);
    // The order matters: openMuxer copies the stream's parameters from the codec context that
    // openEncoder has already opened.
    openEncoder(sourceRate, quality);
    openMuxer(tags);
}

Mpeg4Encoder::~Mpeg4Encoder() = default;

void Mpeg4Encoder::openEncoder(int sourceRate, ExportQuality quality)
{
    const AVCodec *aac = avcodec_find_encoder_by_name("aac");
    if (!aac)
        throw LecternError(QStringLiteral("This system's FFmpeg has no AAC encoder to write %1").arg(m_fileName));
    m_codec.reset(avcodec_alloc_context3(aac));
    if (!m_codec)
        throw std::bad_alloc();
    // Planar float is the format FFmpeg's AAC encoder takes. With mono, the one plane data[0]
    // holds every sample, as encodePending assumes.
    m_codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    m_codec->sample_rate = sourceRate;
    // A time base of one sample makes each frame's pts the count of samples before it.
    m_codec->time_base = {1, sourceRate};
    m_codec->bit_rate = bitRate(quality);
    const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    check(av_channel_layout_copy(&m_codec->ch_layout, &mono), "Cannot encode");
    // MPEG-4 keeps the decoder's setup once, in the header, rather than in every packet.
    m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(m_codec.get(), aac, nullptr), "Cannot start the AAC encoder for");

    m_frame->format = m_codec->sample_fmt;
    m_frame->sample_rate = m_codec->sample_rate;
    // frame_size is known only after avcodec_open2; the frame's buffer is sized for one full
    // frame.
    m_frame->nb_samples = m_codec->frame_size;
    check(av_channel_layout_copy(&m_frame->ch_layout, &m_codec->ch_layout), "Cannot encode");
    check(av_frame_get_buffer(m_frame.get(), 0), "Cannot encode");
}

void Mpeg4Encoder::openMuxer(const AudioTags &tags)
{
    auto *buffer = static_cast<unsigned char *>(av_malloc(IoBufferSize));
    if (!buffer)
        throw std::bad_alloc();
    // The context is write-only with no read callback. The seek callback lets the muxer go back
    // and fill in sizes in the header.
    m_io.reset(avio_alloc_context(buffer, IoBufferSize, 1, m_written.get(), nullptr, writeBuffer, seekFile));
    if (!m_io) {
        // When the context cannot be made, the buffer is still this function's to free; once the
        // context exists, m_io owns it.
        av_free(buffer);
        throw std::bad_alloc();
    }
    // The iPod muxer writes the iTunes tags, cover and chapter atoms that audiobook players read.
    AVFormatContext *format = nullptr;
    check(avformat_alloc_output_context2(&format, av_guess_format("ipod", nullptr, nullptr), nullptr, nullptr),
          "Cannot make the MPEG-4 file");
    // m_io is declared before m_format, so the format context is destroyed before the I/O context
    // it writes through, and that before the CheckedFile.
    m_format.reset(format);
    m_format->pb = m_io.get();
    // With custom I/O, avformat_free_context leaves pb alone; m_io frees it.
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // The muxer goes by the file's extension (.m4a, .m4b) for what it says the file holds.
    m_format->url = av_strdup(m_fileName.toUtf8().constData());
    if (!m_format->url)
        throw std::bad_alloc();

    m_audio = avformat_new_stream(m_format.get(), nullptr);
    if (!m_audio)
        throw std::bad_alloc();
    // The parameters are copied after avcodec_open2, which fills in the decoder setup that the
    // global-header flag asked for.
    check(avcodec_parameters_from_context(m_audio->codecpar, m_codec.get()), "Cannot make the MPEG-4 file");
    m_audio->time_base = m_codec->time_base;
    // The cover's stream must exist before the header is written; its picture packet follows the
    // header.
    if (!tags.cover.isNull())
        addCover(tags.cover);

    setTag(&m_format->metadata, "title", tags.title);
    setTag(&m_format->metadata, "artist", tags.artist);
    setTag(&m_format->metadata, "album", tags.album);
    if (tags.track > 0)
        setTag(&m_format->metadata, "track", QStringLiteral("%1/%2").arg(tags.track).arg(tags.trackCount));
    // An audiobook says so in its brand too, for the players that go by it rather than the name.
    AVDictionary *options = nullptr;
    if (QFileInfo(m_fileName).suffix().compare(QLatin1String("m4b"), Qt::CaseInsensitive) == 0)
        setTag(&options, "brand", QStringLiteral("M4B "));
    const int header = avformat_write_header(m_format.get(), &options);
    // The options are freed before check, so nothing leaks when it throws.
    av_dict_free(&options);
    check(header, "Cannot write");
    if (!tags.cover.isNull())
        writeCover(tags.cover);
}

// The cover goes in as a stream of one picture, which the muxer writes as the file's cover.
void Mpeg4Encoder::addCover(const CoverPicture &cover)
{
    AVStream *stream = avformat_new_stream(m_format.get(), nullptr);
    if (!stream)
        throw std::bad_alloc();
    stream->disposition = AV_DISPOSITION_ATTACHED_PIC;
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    // Any format other than Jpeg is declared PNG.
    stream->codecpar->codec_id = cover.format() == CoverPicture::Jpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_PNG;
    stream->codecpar->width = cover.size().width();
    stream->codecpar->height = cover.size().height();
    m_coverIndex = stream->index;
}

void Mpeg4Encoder::writeCover(const CoverPicture &cover)
{
    const QByteArray data = cover.data();
    check(av_new_packet(m_packet.get(), int(data.size())), "Cannot write the cover of");
    std::memcpy(m_packet->data, data.constData(), size_t(data.size()));
    m_packet->stream_index = m_coverIndex;
    m_packet->flags |= AV_PKT_FLAG_KEY;
    // The picture is a single key packet at time 0.
    m_packet->pts = m_packet->dts = 0;
    const int written = av_write_frame(m_format.get(), m_packet.get());
    // The packet is unreferenced before check, so it is empty for reuse even when the write
    // failed; writePacket does the same.
    av_packet_unref(m_packet.get());
    check(written, "Cannot write the cover of");
}

void Mpeg4Encoder::write(const qint16 *samples, qsizetype count)
{
    // Dividing by 32768 maps -32768 to -1.0 and 32767 to just under 1.0.
    m_pending.reserve(m_pending.size() + count);
    for (qsizetype i = 0; i < count; ++i)
        m_pending.append(samples[i] / 32768.0f);
    encodePending(false);
}

void Mpeg4Encoder::finish(const QList<AudioTags::Mark> &chapters)
{
    encodePending(true);
    // A null frame drains the encoder: the frames it still holds come out as packets before the
    // trailer is written.
    encode(nullptr);
    addChapters(chapters);
    const int result = av_write_trailer(m_format.get());
    check(result, "Cannot complete the file");
    // Failures in the trailer's last writes and seeks may show only in the I/O context's error or
    // in the CheckedFile, so both are checked after it.
    check(m_io->error, "Cannot write");
    m_written->check();
}

void Mpeg4Encoder::encodePending(bool all)
{
    const int frameSize = m_codec->frame_size;
    qsizetype taken = 0;
    // Whole frames go while enough samples remain; with `all`, one short frame takes the rest.
    // With a frame size of 1024 and 2500 pending, two frames go and 452 stay; with `all`, a third
    // frame takes the 452.
    while (m_pending.size() - taken >= frameSize || (all && taken < m_pending.size())) {
        const int count = int(std::min<qsizetype>(frameSize, m_pending.size() - taken));
        check(av_frame_make_writable(m_frame.get()), "Cannot encode");
        m_frame->nb_samples = count;
        std::memcpy(m_frame->data[0], m_pending.constData() + taken, size_t(count) * sizeof(float));
        // The pts counts samples from the start, matching the one-sample time base.
        m_frame->pts = m_encoded;
        m_encoded += count;
        taken += count;
        encode(m_frame.get());
    }
    // Removing the taken samples once, after the loop, keeps the offsets into m_pending valid
    // while encoding.
    m_pending.remove(0, taken);
}

void Mpeg4Encoder::encode(const AVFrame *frame)
{
    check(avcodec_send_frame(m_codec.get(), frame), "Cannot encode");
    for (;;) {
        const int received = avcodec_receive_packet(m_codec.get(), m_packet.get());
        // EAGAIN means the encoder wants more input, and EOF that it is drained; either ends this
        // round without error.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return;
        check(received, "Cannot encode");
        writePacket();
    }
}

void Mpeg4Encoder::writePacket()
{
    m_packet->stream_index = m_audio->index;
    // The muxer may change the stream's time base while writing the header, so timestamps are
    // converted from the codec's.
    av_packet_rescale_ts(m_packet.get(), m_codec->time_base, m_audio->time_base);
    const int written = av_write_frame(m_format.get(), m_packet.get());
    av_packet_unref(m_packet.get());
    check(written, "Cannot write");
}

// Chapters are known once the audio is, so they go in just before the trailer, which
// writes them; the format context frees them.
void Mpeg4Encoder::addChapters(const QList<AudioTags::Mark> &chapters)
{
    for (const AudioTags::Mark &mark : chapters) {
        // The array is grown with FFmpeg's allocator, so the format context can free it along with
        // itself.
        auto *grown = static_cast<AVChapter **>(av_realloc_array(m_format->chapters, m_format->nb_chapters + 1, sizeof(AVChapter *)));
        if (!grown)
            throw std::bad_alloc();
        m_format->chapters = grown;
        auto *chapter = static_cast<AVChapter *>(av_mallocz(sizeof(AVChapter)));
        if (!chapter)
            throw std::bad_alloc();
        chapter->id = m_format->nb_chapters;
        // A millisecond time base lets the marks' bounds go in unconverted.
        chapter->time_base = {1, 1000};
        chapter->start = mark.startMs;
        chapter->end = mark.endMs;
        // The chapter is stored and counted before its title is set, so the context still frees it
        // if setTag throws.
        m_format->chapters[m_format->nb_chapters++] = chapter;
        setTag(&chapter->metadata, "title", mark.title);
    }
}

void Mpeg4Encoder::check(int result, const char *what) const
{
    if (result >= 0)
        return;
    // A failed write comes first, because the FFmpeg error that follows it only reports the
    // symptom.
    m_written->check();
    // ENOMEM becomes bad_alloc, like the other failed allocations in this file.
    if (result == AVERROR(ENOMEM))
        throw std::bad_alloc();
    throw LecternError(QStringLiteral("%1 %2: %3").arg(QLatin1String(what), m_fileName, causeOf(result)));
}
