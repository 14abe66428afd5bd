#pragma once

#include <QList>
#include <QString>

// Where a text's sentences begin, as Unicode finds them. A single line break is read as a
// space, as the voice reads it: plain text is often wrapped in mid-sentence. The line
// breaks in `breaks` (ascending; SentenceBreaks finds them in a document) end a sentence.
class TextSentences
{
public:
    explicit TextSentences(const QString &text, const QList<int> &breaks = {});

    // Ascending; the first is 0 for a text that is not empty.
    const QList<int> &starts() const;
    int count() const;
    // The index of the sentence holding `position`; 0 before the first.
    int indexAt(int position) const;
    // The start of the sentence before `position`'s, 0 for none.
    int startBefore(int position) const;

private:
    QList<int> m_starts;
};
