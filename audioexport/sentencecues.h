#pragma once

#include "sentencecue.h"

#include <QString>

// Turns the speech's sentence and word events into cues as they come, one a sentence that
// had a word spoken; only the sentence being spoken is held. Times are seconds from the
// start of the audio; positions are offsets into `text`. Subtitles and read-along books
// take their sentences from here, so that both count the same ones.
class SentenceCues
{
public:
    explicit SentenceCues(const QString &text);
    virtual ~SentenceCues() = default;
    SentenceCues(const SentenceCues &) = delete;
    SentenceCues &operator=(const SentenceCues &) = delete;

    // The engine began a sentence at `start`; the one before it fell silent at `previousEnd`.
    void sentence(double start, double previousEnd);
    void word(double start, int position, int length);
    // The speech ended at `end`: the last cue ends there.
    void finish(double end);

protected:
    const QString &text() const { return m_text; }
    // A sentence's cue, complete.
    virtual void cue(const SentenceCue &cue) = 0;
    // A word of the sentence being spoken.
    virtual void wordSpoken(double start, int position, int length);

private:
    void endCue(double end);

    const QString &m_text;
    bool m_inCue = false;
    SentenceCue m_cue;
    int m_from = -1;
    int m_to = -1;
};
