#include "sentencetrail.h"

#include <QTextBoundaryFinder>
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

int SentenceTrail::backTarget(const QString &text) const
{
    if (!m_current)
        return 0;
    if (m_clock.elapsed() >= JustBegunMs)
        return *m_current;
    return previousStart(text, *m_current);
}

namespace {

// Where the text's sentences begin, as Unicode finds them. A single line break is read as
// a space, as the voice reads it: plain text is often wrapped in mid-sentence.
class TextSentences
{
public:
    explicit TextSentences(const QString &text)
        : m_text(text)
    {
        for (qsizetype i = 0; i < m_text.size(); ++i) {
            const bool lone = m_text.at(i) == QLatin1Char('\n') && (i == 0 || m_text.at(i - 1) != QLatin1Char('\n'))
                && (i + 1 == m_text.size() || m_text.at(i + 1) != QLatin1Char('\n'));
            if (lone)
                m_text[i] = QLatin1Char(' ');
        }
    }

    // The start of the sentence before `position`'s, 0 for none.
    int startBefore(int position) const
    {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, m_text);
        finder.setPosition(qBound(0, position, int(m_text.size())));
        const qsizetype found = finder.toPreviousBoundary();
        return found < 0 ? 0 : int(found);
    }

private:
    QString m_text;
};

} // namespace

// The voice's own sentence before `start` when it was heard, as the voice may split the
// text otherwise than Unicode does (it keeps "Dr. Smith" together); the text's when the
// last one heard lies further back than that.
int SentenceTrail::previousStart(const QString &text, int start) const
{
    const TextSentences sentences(text);
    const int textBefore = sentences.startBefore(start);
    const auto at = m_heard.lower_bound(start);
    if (at == m_heard.begin())
        return textBefore;
    const int heardBefore = *std::prev(at);
    return heardBefore >= sentences.startBefore(textBefore) ? heardBefore : textBefore;
}
