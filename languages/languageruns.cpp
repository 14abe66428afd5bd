/*
 * Splits a document range into language runs, either collecting them all (of) or stopping after
 * the first (first). RunWalker goes block by block: it groups fragments into segments by marked
 * language, detects the unmarked text's language once per paragraph, or per sentence when the
 * paragraph is long, and feeds the pieces to add. add merges adjoining pieces of one language into
 * a pending run and hands each finished run to the callback. The language told for one paragraph
 * is the surrounding one for the next.
 */
#include "languageruns.h"

#include "languagedetector.h"
#include "textlanguage.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <algorithm>
#include <functional>

namespace {

// Letters enough to tell a language by; fewer are a word or two.
constexpr int TellableLetters = 30;
// A paragraph this long may change language between its sentences.
constexpr int LongParagraph = 300;

int letters(QStringView text)
{
    return int(std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); }));
}

// The language of `text` when it can be told, else `otherwise`.
QString toldOr(QStringView text, const QString &otherwise)
{
    // Example: "Guten Tag" has 8 letters, under 30, so it takes `otherwise` without the detector
    // being called; an unreliable guess does the same.
    if (letters(text) < TellableLetters)
        return otherwise;
    const LanguageDetector::Guess guess = LanguageDetector::guess(text.toString());
    return guess.reliable ? guess.language : otherwise;
}

// Walks the runs in order, merging neighbours of one language, until `take` says enough.
class RunWalker
{
public:
    RunWalker(const QTextDocument &document, QString surrounding, std::function<bool(const LanguageRun &)> take)
        : m_document(document)
        , m_surrounding(std::move(surrounding))
        , m_take(std::move(take))
    {
    }

    void walk(int start, int end)
    {
        for (QTextBlock block = m_document.findBlock(start); block.isValid() && block.position() < end && !m_done;
             block = block.next())
            walkBlock(block, qMax(start, block.position()), qMin(end, block.position() + block.length()));
        // The last run is still pending when the range ends and is handed over here.
        if (!m_done && m_pending.end > m_pending.start)
            m_take(m_pending);
    }

private:
    struct Segment
    {
        int start;
        int end;
        QString marked;
    };

    void walkBlock(const QTextBlock &block, int start, int end)
    {
        QList<Segment> segments;
        QString unmarked;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = qMax(start, fragment.position());
            const int to = qMin(end, fragment.position() + fragment.length());
            if (from >= to)
                continue;
            const QString marked = TextLanguage::of(fragment.charFormat());
            // The block's unmarked text is joined even across marked parts, so the paragraph's
            // language is detected from all of it at once.
            if (marked.isEmpty())
                unmarked += fragment.text();
            if (!segments.isEmpty() && segments.last().marked == marked && segments.last().end == from)
                segments.last().end = to;
            else
                segments.append({from, to, marked});
        }
        // A paragraph that is too short or unsure keeps the previous paragraph's language.
        const QString paragraph = toldOr(unmarked, m_surrounding);
        for (const Segment &segment : std::as_const(segments)) {
            if (!segment.marked.isEmpty())
                add(segment.start, segment.end, segment.marked);
            else
                addSentences(block, segment.start, segment.end, paragraph, unmarked.size() >= LongParagraph);
        }
        // The paragraph end goes with the text before it.
        const int tail = qMax(start, m_pending.end);
        add(tail, end, m_pending.end > start ? m_pending.language : paragraph);
        m_surrounding = paragraph;
    }

    void addSentences(const QTextBlock &block, int start, int end, const QString &paragraph, bool bySentence)
    {
        if (!bySentence) {
            add(start, end, paragraph);
            return;
        }
        const QString text = block.text().mid(start - block.position(), end - start);
        QTextBoundaryFinder sentences(QTextBoundaryFinder::Sentence, text);
        int from = 0;
        while (from < text.size()) {
            const qsizetype next = sentences.toNextBoundary();
            // toNextBoundary gives -1 once no boundary is left; the rest of the text then ends the
            // last sentence.
            const int to = next < 0 ? int(text.size()) : int(next);
            // A sentence of under 30 letters, or one the detector is unsure of, takes the
            // paragraph's language and so merges with its neighbours.
            add(start + from, start + to, toldOr(QStringView(text).mid(from, to - from), paragraph));
            from = to;
        }
    }

    void add(int start, int end, const QString &language)
    {
        if (start >= end || m_done)
            return;
        if (m_pending.end > m_pending.start && m_pending.language == language) {
            m_pending.end = end;
            return;
        }
        // Once take returns false, m_done ends the walk and later pieces are dropped.
        if (m_pending.end > m_pending.start)
            m_done = !m_take(m_pending);
        m_pending = {start, end, language};
    }

    const QTextDocument &m_document;
    QString m_surrounding;
    std::function<bool(const LanguageRun &)> m_take;
    LanguageRun m_pending;
    bool m_done = false;
};

} // namespace

namespace LanguageRuns {

QList<LanguageRun> of(const QTextDocument &document, int start, int end, const QString &surrounding)
{
    QList<LanguageRun> runs;
    RunWalker(document, surrounding, [&runs](const LanguageRun &run) {
        runs.append(run);
        return true;
    }).walk(start, end);
    return runs;
}

LanguageRun first(const QTextDocument &document, int start, int end, const QString &surrounding)
{
    // Returned unchanged, the whole range in `surrounding`, when the walker hands over no run, as
    // for an empty range.
    LanguageRun found{start, end, surrounding};
    RunWalker(document, surrounding, [&found](const LanguageRun &run) {
        found = run;
        return false;
    }).walk(start, end);
    return found;
}

} // namespace LanguageRuns
