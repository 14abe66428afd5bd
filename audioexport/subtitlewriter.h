#pragma once

#include "languageruns.h"
#include "sentencecues.h"
#include "subtitleformat.h"

#include <QFile>
#include <QString>

class StagedFile;

// Writes subtitles for rendered speech as its events come: SRT and WebVTT with one cue
// a sentence, LRC with one line a sentence and the time of each word (enhanced LRC).
// The file is written where it is staged. Failing calls throw LecternError with the cause.
class SubtitleWriter : public SentenceCues
{
public:
    SubtitleWriter(const StagedFile &file, SubtitleFormat format, const QString &text);

    // The text's languages, the file's being `mainLanguage`: a WebVTT cue marks the words in
    // any other (<lang xx>); the other formats have no such mark.
    void setLanguages(const QList<LanguageRun> &languages, const QString &mainLanguage);
    // The speech ended at `end`; writes the last cue and closes the file.
    void close(double end);

protected:
    void cue(const SentenceCue &cue) override;
    void wordSpoken(double start, int position, int length) override;

private:
    QString cueTime(double seconds) const;
    // The words from..to of the text as a WebVTT cue's text.
    QString webVttText(int from, int to) const;
    static QString lrcTime(double seconds);
    void write(const QString &text);

    QFile m_file;
    QString m_fileName; // the file the staged one becomes, for errors
    SubtitleFormat m_format;
    int m_cues = 0;
    QString m_lrcWords;
    QList<LanguageRun> m_languages;
    QString m_mainLanguage;
};
