#pragma once

#include "textsentences.h"

#include <QString>

// What the window knows of its whole text beyond the document itself: its sentences, and
// the digest that a kept reading place is recognised by. Working them out takes seconds
// for a book, so it is done off the window's thread; the text itself is not kept.
struct TextSnapshot
{
    qsizetype length = 0;
    TextSentences sentences{QString()};
    QString digest;

    // `breaks`: where the text's structure ends a sentence (SentenceBreaks).
    static TextSnapshot of(const QString &text, const QList<int> &breaks = {});
};
