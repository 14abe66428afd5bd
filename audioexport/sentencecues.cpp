#include "sentencecues.h"

#include <algorithm>

SentenceCues::SentenceCues(const QString &text)
    : m_text(text)
{
}

void SentenceCues::sentence(double start, double previousEnd)
{
    endCue(previousEnd);
    m_inCue = true;
    m_cue.start = start;
}

void SentenceCues::word(double start, int position, int length)
{
    if (!m_inCue)
        sentence(start, start);
    if (m_from < 0)
        m_from = position;
    // The cue runs on over the punctuation that ends the word.
    int end = position + length;
    while (end < m_text.size() && !m_text.at(end).isSpace())
        ++end;
    m_to = std::max(m_to, end);
    wordSpoken(start, position, length);
}

void SentenceCues::finish(double end)
{
    endCue(end);
}

void SentenceCues::wordSpoken(double, int, int)
{
}

void SentenceCues::endCue(double end)
{
    // A sentence the engine spoke no word of (a lone mark) gives no cue.
    if (m_inCue && m_from >= 0) {
        m_cue.end = std::max(end, m_cue.start);
        m_cue.from = m_from;
        m_cue.to = m_to;
        cue(m_cue);
    }
    m_inCue = false;
    m_from = -1;
    m_to = -1;
}
