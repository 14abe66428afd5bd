#pragma once

#include "pronunciationentry.h"
#include "speechmarkup.h"

#include <QList>
#include <QString>

// The text as the voice is to speak it: the pronunciation list's entries replaced and,
// when asked, web and e-mail addresses left out. It maps what the voice reports in the
// spoken text back onto the original, so the reader highlights what the user wrote.
// A line break that ends a sentence by the text's structure alone is doubled, so that
// the voice hears the end of a sentence there. An entry spoken as phonemes becomes a
// PhonemeSpan of the written word; the span's marks anywhere else become spaces.
//
// Every rule looks at the original text, never at another rule's result. Where matches
// overlap, the one that starts first wins, then the longer, then the rule earlier in
// the list (skipped addresses come before the entries).
class TextSubstitution
{
public:
    TextSubstitution() = default;
    // `unheardBreaks`: SentenceBreaks::unheard() in `original`. `markup`: a speech
    // document's own replacements, which come before the entries.
    TextSubstitution(const QString &original, const QList<PronunciationEntry> &entries, bool skipAddresses,
                     const QList<int> &unheardBreaks = {}, const QList<SpeechMarkup::Replacement> &markup = {});

    QString spokenText() const { return m_spoken; }

    struct Range
    {
        int start;
        int length;
        friend bool operator==(const Range &, const Range &) = default;
    };
    // The original characters behind `length` spoken characters at `position` (UTF-16
    // units). Text outside every replacement shifts exactly; a range that touches a
    // replacement covers the whole of what it replaced; left-out text is selected only
    // when the range reaches across it.
    Range toOriginal(int position, int length) const;

private:
    // A stretch of the spoken text and the original stretch it comes from.
    struct Piece
    {
        int original;
        int originalLength;
        int spoken;
        int spokenLength;
        bool replaced;
    };
    struct Match
    {
        int start;
        int end;
        int rule;
        QString replacement;
    };
    static QList<Match> findMatches(const QString &original, const QList<PronunciationEntry> &entries, bool skipAddresses,
                                    const QList<int> &unheardBreaks, const QList<SpeechMarkup::Replacement> &markup);
    void build(const QString &original, const QList<Match> &matches);
    void append(int original, int originalLength, const QString &spoken, bool replaced);
    const Piece *pieceAt(int spokenPosition) const;
    int originalStart(int spokenPosition) const;
    int originalEnd(int spokenEnd) const;

    QString m_spoken;
    int m_originalLength = 0;
    QList<Piece> m_pieces;
};
