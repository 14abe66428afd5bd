#include "subtitlewriter.h"

#include "lecternerror.h"
#include "stagedfile.h"

#include <QRegularExpression>
#include <cmath>

SubtitleFormat subtitleFormatFromName(const QString &name)
{
    for (SubtitleFormat format : {SubtitleFormat::Srt, SubtitleFormat::WebVtt, SubtitleFormat::Lrc}) {
        if (subtitleExtension(format).compare(name, Qt::CaseInsensitive) == 0)
            return format;
    }
    throw LecternError(QStringLiteral("Unknown subtitle format \"%1\" (one of srt, vtt, lrc)").arg(name));
}

QString subtitleExtension(SubtitleFormat format)
{
    switch (format) {
    case SubtitleFormat::None: return {};
    case SubtitleFormat::Srt: return QStringLiteral("srt");
    case SubtitleFormat::WebVtt: return QStringLiteral("vtt");
    case SubtitleFormat::Lrc: return QStringLiteral("lrc");
    }
    Q_UNREACHABLE();
}

SubtitleWriter::SubtitleWriter(const StagedFile &file, SubtitleFormat format, const QString &text)
    : SentenceCues(text)
    , m_file(file.stagingName())
    , m_fileName(file.fileName())
    , m_format(format)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw LecternError(QStringLiteral("Cannot create the file %1: %2").arg(m_fileName, m_file.errorString()));
    if (m_format == SubtitleFormat::WebVtt)
        write(QStringLiteral("WEBVTT\n\n"));
}

void SubtitleWriter::close(double end)
{
    finish(end);
    if (!m_file.flush())
        throw LecternError(QStringLiteral("Cannot write %1: %2").arg(m_fileName, m_file.errorString()));
    m_file.close();
}

void SubtitleWriter::wordSpoken(double start, int position, int length)
{
    if (m_format == SubtitleFormat::Lrc)
        m_lrcWords += lrcTime(start) + text().mid(position, length) + QLatin1Char(' ');
}

void SubtitleWriter::cue(const SentenceCue &cue)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    if (m_format == SubtitleFormat::Lrc) {
        write(QStringLiteral("[%1]%2\n").arg(lrcTime(cue.start).mid(1).chopped(1), m_lrcWords.trimmed()));
    } else {
        const QString words = text().mid(cue.from, cue.to - cue.from).replace(space, QStringLiteral(" "));
        ++m_cues;
        write(QStringLiteral("%1\n%2 --> %3\n%4\n\n").arg(QString::number(m_cues), cueTime(cue.start), cueTime(cue.end), words));
    }
    m_lrcWords.clear();
}

// hh:mm:ss,mmm in SRT, hh:mm:ss.mmm in WebVTT.
QString SubtitleWriter::cueTime(double seconds) const
{
    const qint64 ms = std::llround(seconds * 1000);
    return QStringLiteral("%1:%2:%3%4%5")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(m_format == SubtitleFormat::Srt ? QLatin1Char(',') : QLatin1Char('.'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// <mm:ss.xx>, in hundredths.
QString SubtitleWriter::lrcTime(double seconds)
{
    const qint64 cs = std::llround(seconds * 100);
    return QStringLiteral("<%1:%2.%3>")
        .arg(cs / 6000, 2, 10, QLatin1Char('0'))
        .arg(cs / 100 % 60, 2, 10, QLatin1Char('0'))
        .arg(cs % 100, 2, 10, QLatin1Char('0'));
}

void SubtitleWriter::write(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (m_file.write(bytes) != bytes.size())
        throw LecternError(QStringLiteral("Cannot write %1: %2").arg(m_fileName, m_file.errorString()));
}
