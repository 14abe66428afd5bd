#include "sentencetrail.h"

#include "textsentences.h"

#include <iterator>

void SentenceTrail::heard(int start)
{
    m_heard.insert(start);
    m_current = start;
    m_clock.start();
}

void SentenceTrail::clear()
{
    m_heard.clear();
    m_current.reset();
}

std::optional<int> SentenceTrail::current() const
{
    return m_current;
}

qint64 SentenceTrail::msSinceCurrentBegan() const
{
    return m_current ? m_clock.elapsed() : 0;
}

int SentenceTrail::backTarget(const TextSentences &sentences) const
{
    if (!m_current)
        return 0;
    if (m_clock.elapsed() >= JustBegunMs)
        return *m_current;
    return previousStart(sentences, *m_current);
}


// The voice's own sentence before `start` when it was heard, as the voice may split the
// text otherwise than Unicode does (it keeps "Dr. Smith" together); the text's when the
// last one heard lies further back than that.
int SentenceTrail::previousStart(const TextSentences &sentences, int start) const
{
    const int textBefore = sentences.startBefore(start);
    const auto at = m_heard.lower_bound(start);
    if (at == m_heard.begin())
        return textBefore;
    const int heardBefore = *std::prev(at);
    return heardBefore >= sentences.startBefore(textBefore) ? heardBefore : textBefore;
}
