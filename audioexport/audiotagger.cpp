/*
 * Tags an exported audio file after it has been written. AudioTagger::tag opens the staged file as
 * a CheckedFile and wraps it in a CheckedTagLibStream, so TagLib reads and writes through it, then
 * picks a TagLib file type by the export format. MP3 and EPUB get an ID3v2 tag from tagId3v2. Ogg
 * Vorbis, Opus and FLAC get Vorbis comments from tagXiph plus a FLAC picture, and WAV gets only
 * the common fields in its INFO tag. Each tagged format is checked as readable first, then
 * TagLib's save result and the CheckedFile go to checkSaved, which throws a recorded write failure
 * before TagLib's own verdict. MPEG-4 formats are refused.
 */
#include "audiotagger.h"

#include "checkedfile.h"
#include "checkedtaglibstream.h"
#include "lecternerror.h"
#include "stagedfile.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/chapterframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2framefactory.h>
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
    // Passing the text as UTF-8 bytes with the UTF8 type keeps characters outside Latin-1 intact
    // in TagLib's string.
    return TagLib::String(text.toUtf8().constData(), TagLib::String::UTF8);
}

void setCommon(TagLib::Tag &tag, const AudioTags &tags)
{
    tag.setTitle(toTagLib(tags.title));
    tag.setArtist(toTagLib(tags.artist));
    tag.setAlbum(toTagLib(tags.album));
    // A track of 0 or less leaves the tag's track field as it already is.
    if (tags.track > 0)
        tag.setTrack(uint(tags.track));
}

QString chapterTime(qint64 ms)
{
    // Worked example: 3723004 ms gives 3723004/3600000 = 1 hour, 62 % 60 = 2 minutes, 3723 % 60 =
    // 3 seconds and 4 ms, so "01:02:03.004". The field width is a minimum, so hours past 99 widen
    // rather than wrap.
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

TagLib::ByteVector toTagLib(const QByteArray &bytes)
{
    return TagLib::ByteVector(bytes.constData(), uint(bytes.size()));
}

// The cover as FLAC and Ogg keep it; null without one.
TagLib::FLAC::Picture *flacPicture(const CoverPicture &cover)
{
    if (cover.isNull())
        return nullptr;
    // The caller hands the picture to addPicture, after which TagLib owns and deletes it.
    auto *picture = new TagLib::FLAC::Picture;
    picture->setType(TagLib::FLAC::Picture::FrontCover);
    picture->setMimeType(toTagLib(cover.mimeType()));
    picture->setData(toTagLib(cover.data()));
    picture->setWidth(cover.size().width());
    picture->setHeight(cover.size().height());
    return picture;
}

void tagXiph(TagLib::Ogg::XiphComment &comment, const AudioTags &tags)
{
    setCommon(comment, tags);
    // TRACKTOTAL goes in only alongside a track number, and reads "0" when trackCount is 0.
    if (tags.track > 0)
        comment.addField("TRACKTOTAL", TagLib::String::number(tags.trackCount));
    for (qsizetype i = 0; i < tags.chapters.size(); ++i) {
        // Keys count from 1 with two digits: i = 0 gives "CHAPTER01" and "CHAPTER01NAME", and a
        // hundredth chapter gives "CHAPTER100". Only each chapter's start is kept here; its end
        // has no field.
        const QString key = QStringLiteral("CHAPTER%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        comment.addField(toTagLib(key), toTagLib(chapterTime(tags.chapters.at(i).startMs)));
        comment.addField(toTagLib(key + QStringLiteral("NAME")), toTagLib(tags.chapters.at(i).title));
    }
}

void tagId3v2(TagLib::ID3v2::Tag &tag, const AudioTags &tags)
{
    setCommon(tag, tags);
    // The APIC frame carries only the type, MIME type and bytes, not the picture's size. addFrame
    // makes the tag the frame's owner.
    if (!tags.cover.isNull()) {
        auto *picture = new TagLib::ID3v2::AttachedPictureFrame;
        picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        picture->setMimeType(toTagLib(tags.cover.mimeType()));
        picture->setPicture(toTagLib(tags.cover.data()));
        tag.addFrame(picture);
    }
    if (tags.track > 0) {
        // setCommon has already set a TRCK frame holding only the number, so it is removed before
        // adding the "track/total" form, e.g. track 3 of 12 gives "3/12".
        tag.removeFrames("TRCK");
        auto *track = new TagLib::ID3v2::TextIdentificationFrame("TRCK", TagLib::String::UTF8);
        track->setText(toTagLib(QStringLiteral("%1/%2").arg(tags.track).arg(tags.trackCount)));
        tag.addFrame(track);
    }
    // Without chapters, no CHAP frames and no CTOC frame are written.
    if (tags.chapters.isEmpty())
        return;
    TagLib::ByteVectorList ids;
    for (qsizetype i = 0; i < tags.chapters.size(); ++i) {
        const AudioTags::Mark &mark = tags.chapters.at(i);
        // Element IDs count from zero ("chp0", "chp1", …) and must match the IDs listed in the
        // table of contents below.
        const TagLib::ByteVector id(QStringLiteral("chp%1").arg(i).toLatin1().constData());
        ids.append(id);
        // Each chapter frame carries its title as an embedded TIT2 frame. Its start and end times
        // are the marks' milliseconds cast to uint.
        auto *title = new TagLib::ID3v2::TextIdentificationFrame("TIT2", TagLib::String::UTF8);
        title->setText(toTagLib(mark.title));
        TagLib::ID3v2::FrameList embedded;
        embedded.append(title);
        // Byte offsets unknown: 0xFFFFFFFF says to go by the times.
        tag.addFrame(new TagLib::ID3v2::ChapterFrame(id, uint(mark.startMs), uint(mark.endMs), 0xFFFFFFFF, 0xFFFFFFFF, embedded));
    }
    // A single top-level, ordered CTOC lists every chapter ID in the order the chapters were
    // given.
    auto *toc = new TagLib::ID3v2::TableOfContentsFrame("toc", ids);
    toc->setIsTopLevel(true);
    toc->setIsOrdered(true);
    tag.addFrame(toc);
}

// TagLib says little of why a save failed; a failed write says it in CheckedFile.
void checkSaved(bool saved, const CheckedFile &written)
{
    // The recorded write failure, with its errno cause, is thrown before the generic message,
    // because a failed write can make TagLib's save fail without saying why.
    written.check();
    if (!saved)
        throw LecternError(QStringLiteral("Cannot write the tags of %1").arg(written.displayName()));
}

} // namespace

void AudioTagger::tag(const StagedFile &staged, ExportFormat format, const AudioTags &tags)
{
    // The staged path is opened, but every error names the file the user asked for. The
    // constructor throws when the file cannot be opened.
    CheckedFile written(staged.stagingName(), staged.fileName());
    CheckedTagLibStream stream(written);
    // The error is only built when a branch finds the file unreadable as its format.
    const auto unreadable = [&staged] {
        return LecternError(QStringLiteral("Cannot read back %1 to tag it").arg(staged.fileName()));
    };
    switch (format.audioFormat().id()) {
    case ExportFormat::Mp3:
    case ExportFormat::Epub: {
        // The last argument skips reading audio properties; only the tags are needed.
        TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
        if (!file.isValid())
            throw unreadable();
        // Passing true creates an ID3v2 tag when the file has none yet.
        tagId3v2(*file.ID3v2Tag(true), tags);
        // Only the ID3v2 tag is saved, and StripOthers removes any other tag kinds from the file.
        checkSaved(file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers), written);
        return;
    }
    case ExportFormat::OggVorbis: {
        TagLib::Ogg::Vorbis::File file(&stream, false);
        if (!file.isValid())
            throw unreadable();
        tagXiph(*file.tag(), tags);
        if (TagLib::FLAC::Picture *picture = flacPicture(tags.cover))
            file.tag()->addPicture(picture);
        checkSaved(file.save(), written);
        return;
    }
    case ExportFormat::Opus: {
        TagLib::Ogg::Opus::File file(&stream, false);
        if (!file.isValid())
            throw unreadable();
        tagXiph(*file.tag(), tags);
        if (TagLib::FLAC::Picture *picture = flacPicture(tags.cover))
            file.tag()->addPicture(picture);
        checkSaved(file.save(), written);
        return;
    }
    case ExportFormat::Flac: {
        TagLib::FLAC::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
        if (!file.isValid())
            throw unreadable();
        // Passing true creates the Vorbis comment when absent. The cover goes on the file as its
        // own picture block, not into the comment.
        tagXiph(*file.xiphComment(true), tags);
        if (TagLib::FLAC::Picture *picture = flacPicture(tags.cover))
            file.addPicture(picture);
        checkSaved(file.save(), written);
        return;
    }
    case ExportFormat::Wav: {
        TagLib::RIFF::WAV::File file(&stream, false);
        if (!file.isValid())
            throw unreadable();
        // WAV gets only title, artist, album and track: no cover, chapters or track total.
        setCommon(*file.InfoTag(), tags);
        checkSaved(file.save(), written);
        return;
    }
    case ExportFormat::M4b:
    case ExportFormat::M4a:
        // These cases throw instead of tagging.
        throw LecternError(QStringLiteral("MPEG-4 files are tagged as they are written, not after"));
    }
}
