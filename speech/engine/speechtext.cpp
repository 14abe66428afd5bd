/*
 * Prepares a text for the speech engine and maps the engine's positions back into it. engineText
 * turns each UTF-16 unit, or each surrogate pair, into exactly one UTF-8 code point. It also
 * resolves phoneme spans to their written words or to espeak-ng phoneme input. Because the count
 * of code points never changes, offsetOfEnginePosition can map a 1-based engine position back
 * through the recorded pair positions. sentences, wordAt and followsTitleAbbreviation then turn
 * those offsets into sentence and word ranges. The text is fixed at construction; only the
 * dotted-run cache changes later.
 */
#include "speechtext.h"

#include "phonemespan.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// Word segmentation only needs the neighbourhood of an offset.
constexpr int WordWindow = 256;
// Characters in a piece of a sentence that has no end.
constexpr int LongestSentence = 1000;

// Covers C0 controls other than tab, newline and carriage return, plus DEL and the C1 range
// 0x80..0x9f; engineText writes one space for each, so positions stay aligned.
bool isUnspeakableControl(char32_t c)
{
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0x7f && c < 0xa0);
}

// Anything that is neither white space nor punctuation counts, so digits and symbols make words
// too.
bool isWordCharacter(QChar c)
{
    return !c.isSpace() && !c.isPunct();
}

// Lower case, without their final dot; none is longer than LongestTitleAbbreviation.
constexpr int LongestTitleAbbreviation = 4;
// followsTitleAbbreviation compares these with the lower-cased letters before a dot.
const QStringList &titleAbbreviations()
{
    static const QStringList abbreviations = {
        QStringLiteral("mr"), QStringLiteral("mrs"), QStringLiteral("ms"), QStringLiteral("dr"),
        QStringLiteral("prof"), QStringLiteral("st"), QStringLiteral("sr"), QStringLiteral("jr"),
        QStringLiteral("mt"), QStringLiteral("vs"), QStringLiteral("e.g"), QStringLiteral("i.e"),
        QStringLiteral("cf"),
    };
    return abbreviations;
}

} // namespace

SpeechText::SpeechText(const QString &text)
    : m_text(text)
{
    // For each surrogate pair, records how many code points come before it: a pair advances i
    // twice but codePoint once, so "a", a pair, "b" gives {1}.
    int codePoint = 0;
    for (qsizetype i = 0; i < m_text.size(); ++i, ++codePoint) {
        if (m_text.at(i).isHighSurrogate() && i + 1 < m_text.size() && m_text.at(i + 1).isLowSurrogate()) {
            m_pairsBefore.append(codePoint);
            ++i;
        }
    }
}

// Scans back from the character before offset to the nearest mark. After a WrittenMark it is in
// the written part, after an OpenMark in the mnemonics, and after a CloseMark or no mark at all
// outside any span. The cost grows with the distance to that mark, so engineText calls this once
// and then follows the marks itself.
SpeechText::SpanPart SpeechText::spanPartAt(int offset) const
{
    for (qsizetype i = std::min(offset, size()) - 1; i >= 0; --i) {
        switch (m_text.at(i).unicode()) {
        case PhonemeSpan::WrittenMark: return SpanPart::Written;
        case PhonemeSpan::OpenMark: return SpanPart::Mnemonics;
        case PhonemeSpan::CloseMark: return SpanPart::None;
        default: break;
        }
    }
    return SpanPart::None;
}

QChar SpeechText::engineCharacter(qsizetype i, SpanPart part, Phonemes phonemes) const
{
    const QChar c = m_text.at(i);
    const bool said = phonemes == Phonemes::Said;
    const QChar space = QLatin1Char(' ');
    // A mark always becomes one character: a space, or with Said the brackets that wrap the
    // mnemonics in espeak-ng's [[...]] phoneme input.
    switch (c.unicode()) {
    case PhonemeSpan::WrittenMark: return space;
    case PhonemeSpan::OpenMark: return said ? QLatin1Char('[') : space;
    case PhonemeSpan::CloseMark: return said ? QLatin1Char(']') : space;
    default: break;
    }
    // Mnemonics pass only when Said, and written words only when not, so each span is read in
    // exactly one way.
    if (part == SpanPart::Mnemonics)
        return said && PhonemeSpan::isMnemonicCharacter(c) ? c : space;
    if (part == SpanPart::Written)
        return said ? space : c;
    // Brackets of the text itself never open the phoneme input.
    const QChar next = i + 1 < size() ? m_text.at(i + 1) : QChar();
    // With Said, a '[' of the text followed by another '[', or by an OpenMark that becomes '[',
    // would form "[[", so it turns into a space.
    if (said && c == QLatin1Char('[') && (next == QLatin1Char('[') || next == QChar(PhonemeSpan::OpenMark)))
        return space;
    return c;
}

QByteArray SpeechText::engineText(int start, int end, Phonemes phonemes) const
{
    QByteArray utf8;
    utf8.reserve(end - start + (end - start) / 4 + 1);
    // Encodes a code point of U+0080 or above as two to four bytes; lower ones never reach it.
    // U+00E9 gives 0xC3 0xA9.
    const auto append = [&utf8](char32_t c) {
        if (c < 0x800) {
            utf8 += char(0xc0 | (c >> 6));
        } else if (c < 0x10000) {
            utf8 += char(0xe0 | (c >> 12));
            utf8 += char(0x80 | ((c >> 6) & 0x3f));
        } else {
            utf8 += char(0xf0 | (c >> 18));
            utf8 += char(0x80 | ((c >> 12) & 0x3f));
            utf8 += char(0x80 | ((c >> 6) & 0x3f));
        }
        utf8 += char(0x80 | (c & 0x3f));
    };
    // The part is looked up once for start and then follows each mark as it passes; a mark's own
    // character is chosen before the part changes.
    SpanPart part = spanPartAt(start);
    for (qsizetype i = start; i < end; ++i) {
        const QChar c = engineCharacter(i, part, phonemes);
        switch (m_text.at(i).unicode()) {
        case PhonemeSpan::WrittenMark: part = SpanPart::Written; break;
        case PhonemeSpan::OpenMark: part = SpanPart::Mnemonics; break;
        case PhonemeSpan::CloseMark: part = SpanPart::None; break;
        default: break;
        }
        // A pair counts only when its low half also lies before end, so a range cut inside a pair
        // gives a space for the stray half.
        const bool pair = m_text.at(i).isHighSurrogate() && i + 1 < end && m_text.at(i + 1).isLowSurrogate();
        // ASCII goes out as one byte; a pair that engineCharacter blanked still consumes both
        // halves.
        if (c.unicode() < 0x80) {
            utf8 += isUnspeakableControl(c.unicode()) ? ' ' : char(c.unicode());
            // A pair left out is one code point, so one space.
            if (pair)
                ++i;
        } else if (pair) {
            append(QChar::surrogateToUcs4(c, m_text.at(i + 1)));
            ++i;
        } else if (c.isSurrogate() || isUnspeakableControl(c.unicode())) {
            utf8 += ' ';
        } else {
            append(c.unicode());
        }
    }
    return utf8;
}

QList<SpeechText::Range> SpeechText::sentences() const
{
    QList<Range> sentences;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, m_text);
    // start is the next sentence's first non-space character. close trims the end, drops empty
    // ranges and moves start past the spaces that follow, so each cut moves start at least to the
    // cut point.
    int start = skipSpaces(0);
    const auto close = [&](int end) {
        end = trimmedEnd(start, end);
        if (end > start)
            sentences.append({start, end});
        start = skipSpaces(end);
    };
    // toNextBoundary gives -1 after the last boundary, which ends the loop; a run longer than
    // LongestSentence is cut at word ends first.
    for (qsizetype boundary = finder.toNextBoundary(); boundary > 0; boundary = finder.toNextBoundary()) {
        // "Dr. Smith" goes on; a long run goes in pieces.
        while (boundary - start > LongestSentence)
            close(lastWordEndBefore(start + LongestSentence, start));
        // A boundary right after "Dr." leaves start where it is, so the next boundary closes both
        // parts as one sentence. The boundary at the end of the text always closes.
        if (boundary < size() && followsTitleAbbreviation(int(boundary)))
            continue;
        close(int(boundary));
    }
    return sentences;
}

// Walks back from limit to the first space that follows a word character and returns that space's
// offset. In "one two three" with limit inside "three", it gives 7, just after "two". It reads
// m_text.at(limit), so limit must lie before the end of the text, as it does in sentences.
int SpeechText::lastWordEndBefore(int limit, int start) const
{
    for (int end = limit; end > start; --end) {
        if (m_text.at(end).isSpace() && isWordCharacter(m_text.at(end - 1)))
            return end;
    }
    return limit;
}

// Engine position 3 in "a", a pair, "b" is code point 2. One pair index, 1, lies below 2, so the
// offset is 2 + 1 = 3, the "b". Positions 0 and 1 both map to 0.
int SpeechText::offsetOfEnginePosition(int enginePosition) const
{
    const int codePoint = std::max(0, enginePosition - 1);
    const auto pairs = std::lower_bound(m_pairsBefore.cbegin(), m_pairsBefore.cend(), codePoint);
    return std::min(codePoint + int(pairs - m_pairsBefore.cbegin()), size());
}

SpeechText::Range SpeechText::wordNear(int offset, bool forward) const
{
    // Word breaking runs only on WordWindow units either side of offset, so its cost does not grow
    // with the text.
    const int from = std::max(0, offset - WordWindow);
    const int to = std::min(size(), offset + WordWindow);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, m_text.constData() + from, to - from);
    Range found;
    int start = 0;
    // Runs of spaces or punctuation alone are skipped. The word containing offset wins; otherwise
    // forward takes the first word after it, and backward keeps the last word ending at or before
    // it, stopping once words pass offset.
    for (int end = int(finder.toNextBoundary()); end > 0; start = end, end = int(finder.toNextBoundary())) {
        const Range segment{from + start, from + end};
        const bool isWord = std::any_of(m_text.cbegin() + segment.start, m_text.cbegin() + segment.end,
                                        isWordCharacter);
        if (!isWord)
            continue;
        if (segment.start <= offset && offset < segment.end)
            return withAbbreviationDots(segment);
        if (forward && segment.start > offset)
            return withAbbreviationDots(segment);
        if (!forward && segment.end <= offset)
            found = withAbbreviationDots(segment);
        if (segment.start > offset)
            break;
    }
    // Forward with no word after offset, or backward with none before it, gives an invalid range.
    return forward ? Range() : found;
}

SpeechText::Range SpeechText::withAbbreviationDots(Range word) const
{
    // Letters joined by dots ("e.g", "U.S.A") are one word, though word breaking splits them.
    // The words of one such run come one after the other: the run is found once, so a long
    // run costs its length, not its length for every word in it.
    if (m_lastDottedRun.start <= word.start && word.end <= m_lastDottedRun.end)
        return m_lastDottedRun;
    const Range found = word;
    const auto charAt = [this](int at) { return at >= 0 && at < size() ? m_text.at(at) : QChar(); };
    const auto isLetterAt = [&charAt](int at) { return charAt(at).isLetter(); };
    // Grows across a dot only when a letter follows it, so "U.S.A" comes whole from any of its
    // words, while a final "e.g." leaves its closing dot outside.
    while (charAt(word.end) == QLatin1Char('.') && isLetterAt(word.end + 1)) {
        word.end += 1;
        while (isLetterAt(word.end))
            ++word.end;
    }
    // The same backwards, needing a letter before the dot.
    while (charAt(word.start - 1) == QLatin1Char('.') && isLetterAt(word.start - 2)) {
        word.start -= 1;
        while (isLetterAt(word.start - 1))
            --word.start;
    }
    // Only a range that grew is cached, so plain words leave the last dotted run in place.
    if (word != found)
        m_lastDottedRun = word;
    return word;
}

bool SpeechText::followsTitleAbbreviation(int offset) const
{
    // Steps back over white space to the dot: with "Dr. Smith" and offset 4, end is 3 and the dot
    // is at 2.
    int end = offset;
    while (end > 0 && m_text.at(end - 1).isSpace())
        --end;
    if (end == 0 || m_text.at(end - 1) != QLatin1Char('.'))
        return false;
    // Looks back no further than the longest abbreviation: a long run of letters and dots
    // is no title, and rescanning it at every sentence would cost its length each time.
    const int limit = std::max(0, end - 1 - LongestTitleAbbreviation - 1);
    int start = end - 1;
    while (start > limit && (m_text.at(start - 1).isLetter() || m_text.at(start - 1) == QLatin1Char('.')))
        --start;
    // The check fails when letters or dots go on before the scanned part, so "word.Dr." is no
    // title. For "Dr." start reaches 0, and "dr" is in the list.
    const bool wholeRun = start == 0 || !(m_text.at(start - 1).isLetter() || m_text.at(start - 1) == QLatin1Char('.'));
    return wholeRun && titleAbbreviations().contains(m_text.mid(start, end - 1 - start).toLower());
}

SpeechText::Range SpeechText::wordAt(int offset, const Range &previous) const
{
    if (offset >= size())
        return {};
    if (isWordCharacter(m_text.at(offset)))
        return wordNear(offset, true);
    // Costs a second window scan only when offset is off a word and a previous word exists.
    if (previous.isValid() && wordNear(offset, false) == previous)
        return {};
    return wordNear(offset, true);
}

int SpeechText::skipSpaces(int offset) const
{
    while (offset < size() && m_text.at(offset).isSpace())
        ++offset;
    return offset;
}

int SpeechText::trimmedEnd(int start, int end) const
{
    // An end past the text is first cut back to size().
    end = std::min(end, size());
    while (end > start && m_text.at(end - 1).isSpace())
        --end;
    return end;
}
