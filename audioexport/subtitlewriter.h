#pragma once

#include "subtitleformat.h"

#include <QFile>
#include <QString>

class StagedFile;

// Writes subtitles for rendered speech as its events come: SRT and WebVTT with one cue
// a sentence, LRC with one line a sentence and the time of each word (enhanced LRC).
// Only the sentence being spoken is held. Times are seconds from the start of the audio;
// positions are offsets into `text`. The file is written where it is staged. Failing
// calls throw LecternError with the cause.
class SubtitleWriter
{
public:
    SubtitleWriter(const StagedFile &file, SubtitleFormat format, const QString &text);

    // The engine began a sentence at `start`; the one before it fell silent at `previousEnd`.
    void sentence(double start, double previousEnd);
    void word(double start, int position, int length);
    // The speech ended at `end`; writes the last cue and closes the file.
    void finish(double end);

private:
    void endCue(double end);
    void writeCue(double end);
    QString cueTime(double seconds) const;
    static QString lrcTime(double seconds);
    void write(const QString &text);

    QFile m_file;
    QString m_fileName; // the file the staged one becomes, for errors
    SubtitleFormat m_format;
    const QString &m_text;
    int m_cues = 0;
    bool m_inCue = false;
    double m_cueStart = 0;
    int m_cueFrom = -1;
    int m_cueTo = -1;
    QString m_lrcWords;
};
