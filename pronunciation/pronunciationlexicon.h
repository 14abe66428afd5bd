#pragma once

#include "pronunciationentry.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// The pronunciation list as a W3C pronunciation lexicon (PLS 1.0): a `lexicon` of
// `lexeme`s, each with its `grapheme`s and the pronunciations of them, an `alias` (said
// in place of the word) or a `phoneme` in IPA or X-SAMPA (the `alphabet` of the phoneme,
// else of the lexicon). Each grapheme becomes an entry with the lexeme's preferred
// pronunciation: the one marked prefer="true", else the first. X-SAMPA is kept as IPA.
class PronunciationLexicon
{
public:
    struct Read
    {
        QList<PronunciationEntry> entries;
        QStringList problems; // "Line n: why", for each lexeme left out
    };
    // The entries of the lexicon in `xml`. Throws LecternError with the line and column
    // when it is no well-formed lexicon, holds a document type declaration or nests too
    // deep; a lexeme that cannot be used is left out and listed in `problems`.
    static Read parse(const QByteArray &xml);

    // The entries as a lexicon, and in `leftOut` those it cannot hold, as "pattern: why":
    // regular expressions, and entries that match inside longer words or in one case only
    // (a lexicon's word is whole and matched in any case, so it would say them elsewhere).
    static QByteArray write(const QList<PronunciationEntry> &entries, QStringList *leftOut);
};
