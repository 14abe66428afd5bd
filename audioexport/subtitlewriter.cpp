/*
 * Writes subtitle files as SentenceCues reports sentences. The constructor opens the staged path
 * and writes the WebVTT header. cue() then writes one SRT or WebVTT block, or one LRC line, per
 * sentence. In LRC, wordSpoken() gathers each word with its <mm:ss.xx> time in m_lrcWords; cue()
 * writes them after the sentence's own time and then clears them. setLanguages() must come before
 * the cues it should mark. close() calls the inherited finish() for the last cue, then flushes.
 * Every write checks its byte count and throws LecternError naming the final file.
 */
#include "subtitlewriter.h"

#include "lecternerror.h"
#include "stagedfile.h"
#include "textlanguage.h"

#include <QRegularExpression>
#include <cmath>

SubtitleFormat subtitleFormatFromName(const QString &name)
{
    // Names match case-insensitively. None is not tried, so an empty name throws.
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

void SubtitleWriter::setLanguages(const QList<LanguageRun> &languages, const QString &mainLanguage)
{
    m_languages = languages;
    m_mainLanguage = mainLanguage;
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
    // Only LRC uses word times. For example, "keeper" spoken at 1.234 s adds "<00:01.23>keeper ".
    if (m_format == SubtitleFormat::Lrc)
        m_lrcWords += lrcTime(start) + text().mid(position, length) + QLatin1Char(' ');
}

void SubtitleWriter::cue(const SentenceCue &cue)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    if (m_format == SubtitleFormat::Lrc) {
        // The angle brackets are stripped to make the line's own time, giving for example
        // "[00:01.23]<00:01.23>The <00:01.50>keeper".
        write(QStringLiteral("[%1]%2\n").arg(lrcTime(cue.start).mid(1).chopped(1), m_lrcWords.trimmed()));
    } else {
        const QString words = m_format == SubtitleFormat::WebVtt ? webVttText(cue.from, cue.to)
                                                                 : text().mid(cue.from, cue.to - cue.from);
        // Cues are numbered from 1, as SRT requires; WebVTT takes the number as the cue's
        // identifier.
        ++m_cues;
        // Runs of whitespace, newlines included, become one space, so a blank line in the text
        // cannot end the cue early.
        write(QStringLiteral("%1\n%2 --> %3\n%4\n\n")
                  .arg(QString::number(m_cues), cueTime(cue.start), cueTime(cue.end), QString(words).replace(space, QStringLiteral(" "))));
    }
    m_lrcWords.clear();
}

// A cue's text is markup in WebVTT: its own "<" and "&" are escaped, and the words in a
// language other than the file's go in <lang> spans.
QString SubtitleWriter::webVttText(int from, int to) const
{
    // "&" is replaced first, so the "&" of the entities added after it is not escaped again.
    const auto escaped = [this](int start, int end) {
        return text().mid(start, end - start).replace(QLatin1Char('&'), QStringLiteral("&amp;"))
            .replace(QLatin1Char('<'), QStringLiteral("&lt;")).replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    };
    QString cue;
    int at = from;
    // Each run is clipped to from..to and to what earlier runs used, so runs must come in text
    // order. A run without a language, or with the file's primary language, stays plain text.
    for (const LanguageRun &run : m_languages) {
        const int start = std::max(run.start, at);
        const int end = std::min(run.end, to);
        if (start >= end || run.language.isEmpty() || TextLanguage::primary(run.language) == TextLanguage::primary(m_mainLanguage))
            continue;
        const QString words = escaped(start, end);
        // Surrounding whitespace stays outside the span. For example, " bonjour " becomes " <lang
        // fr>bonjour</lang> ", with lead 1.
        const QString spoken = words.trimmed();
        const QString language = TextLanguage::checked(run.language);
        // A tag that TextLanguage::checked() leaves empty leaves the run unmarked.
        if (spoken.isEmpty() || language.isEmpty())
            continue;
        const qsizetype lead = words.indexOf(spoken);
        cue += escaped(at, start) + words.left(lead) + QStringLiteral("<lang %1>%2</lang>").arg(language, spoken)
               + words.mid(lead + spoken.size());
        at = end;
    }
    return cue + escaped(at, to);
}

// hh:mm:ss,mmm in SRT, hh:mm:ss.mmm in WebVTT.
QString SubtitleWriter::cueTime(double seconds) const
{
    // For example, 3725.4567 s rounds to 3725457 ms, which gives 01:02:05,457. Hours are not
    // limited to two digits.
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
    // For example, 75.678 s gives 7568 cs, which is "<01:15.68>". Minutes grow past 99 rather than
    // wrapping.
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
