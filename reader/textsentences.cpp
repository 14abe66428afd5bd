/*
 * Finds where each sentence of a text starts, using Qt's sentence boundaries. It can then say
 * which sentence holds a position and where the one before it starts. m_starts is built in
 * ascending order, which the binary searches rely on.
 */
#include "textsentences.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <iterator>

namespace {

// A single line break becomes a space, so a sentence wrapped over several lines is not cut at each
// break, while a blank line still ends a sentence. The text keeps its length, so the starts found
// match positions in the text as given.
QString withLoneLineBreaksAsSpaces(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool lone = text.at(i) == QLatin1Char('\n') && (i == 0 || text.at(i - 1) != QLatin1Char('\n'))
            && (i + 1 == text.size() || text.at(i + 1) != QLatin1Char('\n'));
        if (lone)
            text[i] = QLatin1Char(' ');
    }
    return text;
}

} // namespace

TextSentences::TextSentences(QString text)
{
    const QString read = withLoneLineBreaksAsSpaces(std::move(text));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, read);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; start = end, end = finder.toNextBoundary()) {
        // White space alone is no sentence.
        if (!QStringView(read).mid(start, end - start).trimmed().isEmpty())
            m_starts.append(int(start));
    }
}

const QList<int> &TextSentences::starts() const
{
    return m_starts;
}

int TextSentences::count() const
{
    return int(m_starts.size());
}

int TextSentences::indexAt(int position) const
{
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return after == m_starts.begin() ? 0 : int(std::distance(m_starts.begin(), after)) - 1;
}

int TextSentences::startBefore(int position) const
{
    // The sentence holding position starts at or before it; the one before that is wanted.
    const auto after = std::lower_bound(m_starts.begin(), m_starts.end(), position);
    return after == m_starts.begin() ? 0 : *std::prev(after);
}
