/*
 * Turns an original text into the text the voice speaks and maps spoken offsets back. The
 * constructor collects every candidate replacement against the original, sorts them and keeps a
 * non-overlapping set. build then walks the kept matches in order, appending unreplaced and
 * replaced pieces while growing the spoken string. Because pieces are appended in spoken order,
 * toOriginal can binary-search them by spoken offset.
 */
#include "textsubstitution.h"

#include "phonemespan.h"
#include "phoneticnotation.h"

#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace {

// http(s):// and www. addresses up to the next space or symbol (an emoji), less
// punctuation that ends the sentence around them; e-mail addresses as user@host.domain.
const QRegularExpression &addresses()
{
    static const QRegularExpression expression(
        QStringLiteral("(?<![\\w@])(?:(?:https?://|www\\.)[^\\s<>\"\\p{So}]*[^\\s<>\"\\p{So}'.,;:!?)\\]}]"
                       "|[\\w.+%-]+@[\\w-]+(?:\\.[\\w-]+)+)"),
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption);
    return expression;
}

// "spoken as" with \1..\9 replaced by the match's groups and \\ by one backslash.
QString expand(const QString &spokenAs, const QRegularExpressionMatch &match)
{
    QString result;
    for (qsizetype i = 0; i < spokenAs.size(); ++i) {
        const QChar c = spokenAs.at(i);
        if (c == QLatin1Char('\\') && i + 1 < spokenAs.size()) {
            const QChar next = spokenAs.at(i + 1);
            // A backslash before 0 or before any other character stays as written, as does a
            // trailing backslash. For "\2 \1" on (a)(b) matching "ab" the result is "b a"; a group
            // the expression lacks gives an empty string.
            if (next.isDigit() && next != QLatin1Char('0')) {
                result += match.captured(next.digitValue());
                ++i;
                continue;
            }
            if (next == QLatin1Char('\\')) {
                result += next;
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

} // namespace

TextSubstitution::TextSubstitution(const QString &original, const QList<PronunciationEntry> &entries, bool skipAddresses,
                                   const QList<int> &unheardBreaks, const QList<SpeechMarkup::Replacement> &markup)
{
    build(original, findMatches(original, entries, skipAddresses, unheardBreaks, markup));
}

QList<TextSubstitution::Match> TextSubstitution::findMatches(const QString &original,
                                                             const QList<PronunciationEntry> &entries, bool skipAddresses,
                                                             const QList<int> &unheardBreaks,
                                                             const QList<SpeechMarkup::Replacement> &markup)
{
    QList<Match> found;
    // Negative rule numbers put markup, then breaks, then addresses ahead of every entry (numbered
    // from 0) when two matches tie on start and end.
    constexpr int MarkupRule = -3;
    constexpr int BreakRule = -2;
    for (const SpeechMarkup::Replacement &replacement : markup) {
        if (replacement.start >= 0 && replacement.start < replacement.end && replacement.end <= original.size())
            found.append({replacement.start, replacement.end, MarkupRule, replacement.spoken});
    }
    for (int at : unheardBreaks)
        found.append({at, at + 1, BreakRule, QStringLiteral("\n\n")});
    const auto collect = [&](const QRegularExpression &expression, int rule,
                             const std::function<QString(const QRegularExpressionMatch &)> &replacement) {
        auto matches = expression.globalMatch(original);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            // An empty match replaces nothing the highlight could point at.
            if (match.capturedLength() == 0)
                continue;
            found.append({int(match.capturedStart()), int(match.capturedEnd()), rule, replacement(match)});
        }
    };
    if (skipAddresses)
        collect(addresses(), -1, [](const QRegularExpressionMatch &) { return QString(); });
    for (int rule = 0; rule < entries.size(); ++rule) {
        const PronunciationEntry &entry = entries.at(rule);
        const QRegularExpression expression = entry.expression();
        if (!expression.isValid() || entry.pattern.isEmpty())
            continue;
        if (entry.isPhonemes) {
            QString unmapped;
            // An entry whose IPA espeakFromIpa cannot convert adds no matches at all.
            if (const std::optional<QString> mnemonics = PhoneticNotation::espeakFromIpa(entry.spokenAs, &unmapped)) {
                collect(expression, rule, [&mnemonics](const QRegularExpressionMatch &match) {
                    return PhonemeSpan::make(match.captured(), *mnemonics);
                });
            }
            continue;
        }
        collect(expression, rule, [&entry](const QRegularExpressionMatch &match) {
            return PhonemeSpan::withoutMarks(entry.isRegex ? expand(entry.spokenAs, match) : entry.spokenAs);
        });
    }
    std::sort(found.begin(), found.end(), [](const Match &a, const Match &b) {
        if (a.start != b.start)
            return a.start < b.start;
        if (a.end != b.end)
            return a.end > b.end;
        return a.rule < b.rule;
    });
    QList<Match> kept;
    // Greedy pass: the first match at each start wins, and any match beginning inside a kept one
    // is dropped even if it reaches further; kept 0–5 drops 3–9.
    for (const Match &match : std::as_const(found)) {
        if (kept.isEmpty() || match.start >= kept.last().end)
            kept.append(match);
    }
    return kept;
}

void TextSubstitution::build(const QString &original, const QList<Match> &matches)
{
    m_originalLength = int(original.size());
    int done = 0;
    for (const Match &match : matches) {
        append(done, match.start - done, PhonemeSpan::withoutMarks(original.mid(done, match.start - done)), false);
        append(match.start, match.end - match.start, match.replacement, true);
        done = match.end;
    }
    append(done, m_originalLength - done, PhonemeSpan::withoutMarks(original.mid(done)), false);
}

void TextSubstitution::append(int original, int originalLength, const QString &spoken, bool replaced)
{
    // Empty gaps add no piece, but a replacement with empty spoken text still does, so left-out
    // text keeps its place.
    if (originalLength == 0 && spoken.isEmpty())
        return;
    // Each piece records where its spoken stretch begins, so pieces stay sorted by spoken offset,
    // and a left-out piece shares its offset with the piece after it.
    m_pieces.append({original, originalLength, int(m_spoken.size()), int(spoken.size()), replaced});
    m_spoken += spoken;
}

// The last piece starting at or before the position holds it, unless that piece was left
// out (no spoken characters) or the position is past the spoken text.
const TextSubstitution::Piece *TextSubstitution::pieceAt(int spokenPosition) const
{
    // Where a left-out piece shares its spoken offset with the next piece, upper_bound lands past
    // both and the next piece is found.
    const auto after = std::upper_bound(m_pieces.cbegin(), m_pieces.cend(), spokenPosition,
                                        [](int position, const Piece &piece) { return position < piece.spoken; });
    if (after == m_pieces.cbegin())
        return nullptr;
    const Piece &piece = *(after - 1);
    return spokenPosition < piece.spoken + piece.spokenLength ? &piece : nullptr;
}

int TextSubstitution::originalStart(int spokenPosition) const
{
    const Piece *piece = pieceAt(spokenPosition);
    if (!piece)
        return m_originalLength;
    // Inside a replacement every spoken offset maps to the replacement's start; elsewhere offsets
    // shift one to one.
    return piece->replaced ? piece->original : piece->original + (spokenPosition - piece->spoken);
}

int TextSubstitution::originalEnd(int spokenEnd) const
{
    // Looks up the last character inside the range, so an end on a piece boundary closes the
    // earlier piece instead of opening the next.
    const Piece *piece = pieceAt(spokenEnd - 1);
    if (!piece)
        return m_originalLength;
    return piece->replaced ? piece->original + piece->originalLength : piece->original + (spokenEnd - piece->spoken);
}

TextSubstitution::Range TextSubstitution::toOriginal(int position, int length) const
{
    const int spokenLength = int(m_spoken.size());
    const int start = qBound(0, position, spokenLength);
    // Clamps the range into the spoken text; a negative length counts as zero.
    const int end = qBound(start, position + qMax(0, length), spokenLength);
    if (m_pieces.isEmpty())
        return {start, end - start};
    const int originalStartPosition = originalStart(start);
    if (end == start)
        return {originalStartPosition, 0};
    // With "Dr" spoken as "Doctor" in "Dr Smith", the spoken text is "Doctor Smith". Position 2,
    // length 3 lies in the replacement and gives {0, 2}. Position 7, length 5 gives start
    // 2+(7-6)=3 and end 2+(12-6)=8, so {3, 5}.
    return {originalStartPosition, originalEnd(end) - originalStartPosition};
}
