#include "textsentences.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <iterator>

namespace {

// A book is read a window at a time: Unicode's sentence finder keeps a byte for every
// character it reads, and the line breaks are turned into spaces in a copy.
constexpr qsizetype Window = 1 << 20;
// Where a sentence ends depends on the characters after it only this far on.
constexpr qsizetype Settled = 4096;

// Characters from..to of `text`, with each single line break as a space but those in
// `breaks` (ascending), which Unicode's finder ends a sentence at as it does at a blank line.
QString readAsTheVoice(const QString &text, qsizetype from, qsizetype to, const QList<int> &breaks)
{
    QString read = text.mid(from, to - from);
    auto nextBreak = std::lower_bound(breaks.cbegin(), breaks.cend(), from);
    for (qsizetype i = from; i < to; ++i) {
        const bool lone = text.at(i) == QLatin1Char('\n') && (i == 0 || text.at(i - 1) != QLatin1Char('\n'))
            && (i + 1 == text.size() || text.at(i + 1) != QLatin1Char('\n'));
        if (!lone)
            continue;
        while (nextBreak != breaks.cend() && *nextBreak < i)
            ++nextBreak;
        if (nextBreak == breaks.cend() || *nextBreak != i)
            read[i - from] = QLatin1Char(' ');
    }
    return read;
}

} // namespace

TextSentences::TextSentences(const QString &text, const QList<int> &breaks)
{
    // A window after the first begins where a sentence begins, unless one sentence ran
    // through the whole window before it.
    bool midSentence = false;
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype to = qMin(text.size(), from + Window);
        const bool last = to == text.size();
        const QString read = readAsTheVoice(text, from, to, breaks);
        const auto note = [&](qsizetype start, qsizetype end) {
            // White space alone is no sentence.
            if (!(start == 0 && midSentence) && !QStringView(read).mid(start, end - start).trimmed().isEmpty())
                m_starts.append(int(from + start));
        };
        QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, read);
        qsizetype start = 0;
        for (qsizetype end = finder.toNextBoundary(); end > 0; start = end, end = finder.toNextBoundary()) {
            if (!last && end > read.size() - Settled)
                break;
            note(start, end);
        }
        if (last)
            break;
        if (start == 0) {
            note(0, read.size());
            midSentence = true;
            from = to;
        } else {
            midSentence = false;
            from += start;
        }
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
