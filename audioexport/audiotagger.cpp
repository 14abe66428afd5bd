#include "audiotagger.h"

#include "lecternerror.h"

#include <QFile>
#include <taglib/chapterframe.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tableofcontentsframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

namespace {

TagLib::String toTagLib(const QString &text)
{
    return TagLib::String(text.toUtf8().constData(), TagLib::String::UTF8);
}

void setCommon(TagLib::Tag &tag, const AudioTags &tags)
{
    tag.setTitle(toTagLib(tags.title));
    tag.setArtist(toTagLib(tags.artist));
    tag.setAlbum(toTagLib(tags.album));
    if (tags.track > 0)
        tag.setTrack(uint(tags.track));
}

QString chapterTime(qint64 ms)
{
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

void tagXiph(TagLib::Ogg::XiphComment &comment, const AudioTags &tags)
{
    setCommon(comment, tags);
    if (tags.track > 0)
        comment.addField("TRACKTOTAL", TagLib::String::number(tags.trackCount));
    for (qsizetype i = 0; i < tags.chapters.size(); ++i) {
        const QString key = QStringLiteral("CHAPTER%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        comment.addField(toTagLib(key), toTagLib(chapterTime(tags.chapters.at(i).startMs)));
        comment.addField(toTagLib(key + QStringLiteral("NAME")), toTagLib(tags.chapters.at(i).title));
    }
}

void tagId3v2(TagLib::ID3v2::Tag &tag, const AudioTags &tags)
{
    setCommon(tag, tags);
    if (tags.track > 0) {
        tag.removeFrames("TRCK");
        auto *track = new TagLib::ID3v2::TextIdentificationFrame("TRCK", TagLib::String::UTF8);
        track->setText(toTagLib(QStringLiteral("%1/%2").arg(tags.track).arg(tags.trackCount)));
        tag.addFrame(track);
    }
    if (tags.chapters.isEmpty())
        return;
    TagLib::ByteVectorList ids;
    for (qsizetype i = 0; i < tags.chapters.size(); ++i) {
        const AudioTags::Mark &mark = tags.chapters.at(i);
        const TagLib::ByteVector id(QStringLiteral("chp%1").arg(i).toLatin1().constData());
        ids.append(id);
        auto *title = new TagLib::ID3v2::TextIdentificationFrame("TIT2", TagLib::String::UTF8);
        title->setText(toTagLib(mark.title));
        TagLib::ID3v2::FrameList embedded;
        embedded.append(title);
        // Byte offsets unknown: 0xFFFFFFFF says to go by the times.
        tag.addFrame(new TagLib::ID3v2::ChapterFrame(id, uint(mark.startMs), uint(mark.endMs), 0xFFFFFFFF, 0xFFFFFFFF, embedded));
    }
    auto *toc = new TagLib::ID3v2::TableOfContentsFrame("toc", ids);
    toc->setIsTopLevel(true);
    toc->setIsOrdered(true);
    tag.addFrame(toc);
}

template<typename File>
void save(File &file, const QString &fileName)
{
    if (!file.save())
        throw LecternError(QStringLiteral("Cannot write the tags of %1").arg(fileName));
}

} // namespace

void AudioTagger::tag(const QString &fileName, ExportFormat format, const AudioTags &tags)
{
    const QByteArray path = QFile::encodeName(fileName);
    const auto unreadable = [&fileName] {
        return LecternError(QStringLiteral("Cannot read back %1 to tag it").arg(fileName));
    };
    switch (format.id()) {
    case ExportFormat::Mp3: {
        TagLib::MPEG::File file(path.constData(), false);
        if (!file.isValid())
            throw unreadable();
        tagId3v2(*file.ID3v2Tag(true), tags);
        if (!file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers))
            throw LecternError(QStringLiteral("Cannot write the tags of %1").arg(fileName));
        return;
    }
    case ExportFormat::OggVorbis: {
        TagLib::Ogg::Vorbis::File file(path.constData(), false);
        if (!file.isValid())
            throw unreadable();
        tagXiph(*file.tag(), tags);
        save(file, fileName);
        return;
    }
    case ExportFormat::Opus: {
        TagLib::Ogg::Opus::File file(path.constData(), false);
        if (!file.isValid())
            throw unreadable();
        tagXiph(*file.tag(), tags);
        save(file, fileName);
        return;
    }
    case ExportFormat::Flac: {
        TagLib::FLAC::File file(path.constData(), false);
        if (!file.isValid())
            throw unreadable();
        tagXiph(*file.xiphComment(true), tags);
        save(file, fileName);
        return;
    }
    case ExportFormat::Wav: {
        TagLib::RIFF::WAV::File file(path.constData(), false);
        if (!file.isValid())
            throw unreadable();
        setCommon(*file.InfoTag(), tags);
        save(file, fileName);
        return;
    }
    }
}
