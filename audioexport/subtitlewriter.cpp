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
    : m_file(file.stagingName())
    , m_fileName(file.fileName())
    , m_format(format)
    , m_text(text)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw LecternError(QStringLiteral("Cannot create the file %1: %2").arg(m_fileName, m_file.errorString()));
    if (m_format == SubtitleFormat::WebVtt)
        write(QStringLiteral("WEBVTT\n\n"));
}

void SubtitleWriter::sentence(double start, double previousEnd)
{
    endCue(previousEnd);
    m_inCue = true;
    m_cueStart = start;
}

void SubtitleWriter::word(double start, int position, int length)
{
    if (!m_inCue)
        sentence(start, start);
    if (m_cueFrom < 0)
        m_cueFrom = position;
    // The cue runs on over the punctuation that ends the word.
    int end = position + length;
    while (end < m_text.size() && !m_text.at(end).isSpace())
        ++end;
    m_cueTo = std::max(m_cueTo, end);
    if (m_format == SubtitleFormat::Lrc)
        m_lrcWords += lrcTime(start) + m_text.mid(position, length) + QLatin1Char(' ');
}

void SubtitleWriter::finish(double end)
{
    endCue(end);
    if (!m_file.flush())
        throw LecternError(QStringLiteral("Cannot write %1: %2").arg(m_fileName, m_file.errorString()));
    m_file.close();
}

void SubtitleWriter::endCue(double end)
{
    // A sentence the engine spoke no word of (a lone mark) gives no cue.
    if (m_inCue && m_cueFrom >= 0)
        writeCue(end);
    m_inCue = false;
    m_cueFrom = -1;
    m_cueTo = -1;
    m_lrcWords.clear();
}

void SubtitleWriter::writeCue(double end)
{
    end = std::max(end, m_cueStart);
    static const QRegularExpression space(QStringLiteral("\\s+"));
    if (m_format == SubtitleFormat::Lrc) {
        write(QStringLiteral("[%1]%2\n").arg(lrcTime(m_cueStart).mid(1).chopped(1), m_lrcWords.trimmed()));
        return;
    }
    const QString text = m_text.mid(m_cueFrom, m_cueTo - m_cueFrom).replace(space, QStringLiteral(" "));
    ++m_cues;
    write(QStringLiteral("%1\n%2 --> %3\n%4\n\n").arg(QString::number(m_cues), cueTime(m_cueStart), cueTime(end), text));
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
