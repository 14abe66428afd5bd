#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A text given to Speak, as the engine reads it and as its events must point into it.
// The engine counts 1-based code points in UTF-8; the voice's events carry 0-based UTF-16
// offsets that select whole words of the original text.
class SpeechText
{
public:
    struct Range
    {
        int start = -1;
        int end = -1;
        bool isValid() const { return start >= 0; }
        int length() const { return end - start; }
        bool operator==(const Range &) const = default;
    };

    explicit SpeechText(const QString &text);

    const QString &text() const { return m_text; }
    int size() const { return int(m_text.size()); }

    // How an engine takes the words said by their phonemes (PhonemeSpan): as written,
    // or through espeak-ng's phoneme input, [[...]], which then opens nowhere else.
    enum class Phonemes { AsWritten, Said };

    // UTF-8 for the engine, NUL-terminated, one code point for each code point of the
    // text: control characters and unpaired surrogates become spaces, and so does what
    // `phonemes` leaves out of a PhonemeSpan.
    QByteArray engineText(Phonemes phonemes = Phonemes::AsWritten) const { return engineText(0, size(), phonemes); }
    // The same for the part [start, end) of the text.
    QByteArray engineText(int start, int end, Phonemes phonemes = Phonemes::AsWritten) const;

    // The sentences, in order, each without the white space around it, for engines that
    // speak a sentence at a time. A sentence that runs on without an end is cut after a
    // word once it is long, so that no one piece takes long to synthesise.
    QList<Range> sentences() const;

    // The UTF-16 offset of the engine's 1-based code point position, within the text.
    int offsetOfEnginePosition(int enginePosition) const;

    // The word at `offset`. When `offset` is on white space or punctuation: nothing if
    // `previous` is the nearest word before it (the engine is still on that word),
    // else the next word.
    Range wordAt(int offset, const Range &previous) const;

    // Whether the text before `offset` is an abbreviation such as "Dr." or "e.g.", which
    // the engine takes for the end of a sentence although it leads into what follows.
    bool followsTitleAbbreviation(int offset) const;

    // `offset` moved forward over white space.
    int skipSpaces(int offset) const;
    // `end` moved back over the white space that ends [start, end).
    int trimmedEnd(int start, int end) const;

private:
    enum class SpanPart { None, Written, Mnemonics };
    SpanPart spanPartAt(int offset) const;
    // The character at `i` as the engine is to read it, in `part` of a span, or a space.
    QChar engineCharacter(qsizetype i, SpanPart part, Phonemes phonemes) const;

    Range wordNear(int offset, bool forward) const;
    Range withAbbreviationDots(Range word) const;
    // Where the last word before `limit` ends, after `start`; `limit` when there is none.
    int lastWordEndBefore(int limit, int start) const;

    QString m_text;
    QList<int> m_pairsBefore; // code point index of each surrogate pair, ascending
    mutable Range m_lastDottedRun; // the run of dotted letters found last
};
