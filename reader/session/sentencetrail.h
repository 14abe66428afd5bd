#pragma once

#include <QElapsedTimer>
#include "textsentences.h"

#include <optional>
#include <set>

// Where "back one sentence" goes: the start of the sentence being spoken, or of the one
// before it when the current one has only just begun. Sentence starts come from the
// voice's Sentence events as they are heard; a sentence never heard is found in the text.
class SentenceTrail
{
public:
    // How long a sentence is "just begun": going back then goes to the one before.
    static constexpr qint64 JustBegunMs = 1000;

    // A Sentence event at `start`, a position in the text.
    void heard(int start);
    // The text changed: the positions heard no longer hold.
    void clear();

    std::optional<int> current() const;
    qint64 msSinceCurrentBegan() const;
    // The position to speak from, in the text of `sentences`; its start when nothing has
    // been heard.
    int backTarget(const TextSentences &sentences) const;

private:
    int previousStart(const TextSentences &sentences, int start) const;

    std::set<int> m_heard;
    std::optional<int> m_current;
    QElapsedTimer m_clock;
};
