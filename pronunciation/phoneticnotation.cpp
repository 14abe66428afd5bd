/*
 * Converts phonetic spellings by table lookup: X-SAMPA to IPA, and IPA to espeak-ng mnemonics.
 * Each table is an array of written/becomes pairs. On first use it is built into a SymbolTable
 * that groups the rows by first character, with longer forms first, so translate takes the longest
 * match at each place. X-SAMPA reaches espeak-ng in two calls: ipaFromXSampa, then espeakFromIpa.
 */
#include "phoneticnotation.h"

#include <QHash>
#include <algorithm>

namespace {

// One table row. Both strings are literals with static storage.
struct Symbol
{
    const char16_t *written;
    const char *becomes;
};

// IPA to espeak-ng, two-letter symbols (diphthongs, affricates) before their letters.
constexpr Symbol IpaSymbols[] = {
    {u"eɪ", "eI"}, {u"aɪ", "aI"}, {u"aʊ", "aU"}, {u"ɔɪ", "OI"}, {u"oʊ", "oU"}, {u"əʊ", "@U"},
    {u"ɪə", "i@"}, {u"eə", "e@"}, {u"ɛə", "e@"}, {u"ʊə", "U@"}, {u"ɔʏ", "OY"}, {u"aɐ", "a6"},
    {u"tʃ", "tS"}, {u"dʒ", "dZ"}, {u"ts", "ts"}, {u"pf", "pf"},
    // Vowels.
    {u"i", "i"}, {u"ɪ", "I"}, {u"e", "e"}, {u"ɛ", "E"}, {u"æ", "a"}, {u"a", "a"}, {u"ɑ", "A"},
    {u"ɒ", "0"}, {u"ɔ", "O"}, {u"o", "o"}, {u"ʊ", "U"}, {u"u", "u"}, {u"ʌ", "V"}, {u"ə", "@"},
    {u"ɜ", "3"}, {u"ɚ", "3"}, {u"ɝ", "3:"}, {u"ɐ", "6"}, {u"y", "y"}, {u"ʏ", "Y"}, {u"ø", "Y"},
    {u"œ", "W"}, {u"ɨ", "i"}, {u"ɵ", "@"},
    // Consonants.
    {u"p", "p"}, {u"b", "b"}, {u"t", "t"}, {u"d", "d"}, {u"k", "k"}, {u"g", "g"}, {u"ɡ", "g"},
    {u"f", "f"}, {u"v", "v"}, {u"s", "s"}, {u"z", "z"}, {u"h", "h"}, {u"m", "m"}, {u"n", "n"},
    {u"l", "l"}, {u"r", "r"}, {u"w", "w"}, {u"j", "j"}, {u"θ", "T"}, {u"ð", "D"}, {u"ʃ", "S"},
    {u"ʒ", "Z"}, {u"ŋ", "N"}, {u"ɹ", "r"}, {u"ɾ", "t"}, {u"ɻ", "r"}, {u"ç", "C"}, {u"x", "x"},
    {u"χ", "X"}, {u"ʁ", "R"}, {u"ʀ", "R"}, {u"ʔ", "?"}, {u"ɫ", "l"}, {u"ʍ", "w"}, {u"ɲ", "n^"},
    {u"ʎ", "l^"}, {u"β", "B"}, {u"ɣ", "Q"}, {u"ɱ", "m"}, {u"ʝ", "j"},
    // Stress and length, in IPA's letters and as often typed; syllable breaks, ties,
    // aspiration and (non-)syllabic marks change nothing espeak-ng is told.
    {u"ˈ", "'"}, {u"'", "'"}, {u"ˌ", ","}, {u",", ","}, {u"ː", ":"}, {u":", ":"}, {u"ˑ", ""},
    {u".", ""}, {u"\u0361", ""}, {u"\u035C", ""}, {u"\u0329", ""}, {u"\u032F", ""}, {u"ʰ", ""},
    {u"‿", ""}, {u" ", " "},
};

// X-SAMPA to IPA, two-character symbols first.
constexpr Symbol XSampaSymbols[] = {
    {u"r\\", "ɹ"}, {u"@`", "ɚ"}, {u"3`", "ɝ"}, {u"_h", "ʰ"}, {u"_^", "\u032F"},
    {u"{", "æ"}, {u"A", "ɑ"}, {u"Q", "ɒ"}, {u"O", "ɔ"}, {u"E", "ɛ"}, {u"I", "ɪ"}, {u"U", "ʊ"},
    {u"V", "ʌ"}, {u"@", "ə"}, {u"3", "ɜ"}, {u"6", "ɐ"}, {u"Y", "ʏ"}, {u"2", "ø"}, {u"9", "œ"},
    {u"T", "θ"}, {u"D", "ð"}, {u"S", "ʃ"}, {u"Z", "ʒ"}, {u"N", "ŋ"}, {u"4", "ɾ"}, {u"C", "ç"},
    {u"X", "χ"}, {u"R", "ʁ"}, {u"?", "ʔ"}, {u"J", "ɲ"}, {u"L", "ʎ"}, {u"G", "ɣ"}, {u"B", "β"},
    {u"F", "ɱ"}, {u"W", "ʍ"}, {u"5", "ɫ"}, {u"\"", "ˈ"}, {u"%", "ˌ"}, {u":", "ː"}, {u".", "."},
    {u"=", "\u0329"}, {u"-", ""}, {u" ", " "},
    {u"a", "a"}, {u"b", "b"}, {u"d", "d"}, {u"e", "e"}, {u"f", "f"}, {u"g", "ɡ"}, {u"h", "h"},
    {u"i", "i"}, {u"j", "j"}, {u"k", "k"}, {u"l", "l"}, {u"m", "m"}, {u"n", "n"}, {u"o", "o"},
    {u"p", "p"}, {u"r", "r"}, {u"s", "s"}, {u"t", "t"}, {u"u", "u"}, {u"v", "v"}, {u"w", "w"},
    {u"x", "x"}, {u"y", "y"}, {u"z", "z"},
};

// A symbol table by the longest match at each place: the written forms grouped by their
// first character, longest first.
class SymbolTable
{
public:
    // Every written form in both tables is non-empty, which front() needs. Rows with the same
    // first character and length keep their table order, so the earlier listed one is tried first.
    template<qsizetype N>
    explicit SymbolTable(const Symbol (&symbols)[N])
    {
        for (const Symbol &symbol : symbols) {
            const QString written = QString::fromUtf16(symbol.written);
            m_byFirst[written.front()].append({written, QString::fromUtf8(symbol.becomes)});
        }
        for (auto &candidates : m_byFirst) {
            // The stable sort puts longer forms first. In the IPA table "ɪə" therefore gives "i@"
            // rather than "I" then "@". In the X-SAMPA table "r\" gives "ɹ" rather than "r" and
            // then an unknown backslash.
            std::stable_sort(candidates.begin(), candidates.end(),
                             [](const Entry &a, const Entry &b) { return a.written.size() > b.written.size(); });
        }
    }

    // `text` symbol by symbol, or nothing with `*unknown` showing the first symbol not in
    // the table and its code point.
    std::optional<QString> translate(const QString &text, QString *unknown) const
    {
        QString result;
        for (qsizetype i = 0; i < text.size();) {
            // match looks only at the entries that start with the current character.
            const Entry *found = match(text, i);
            if (!found) {
                // A character outside the BMP arrives as a surrogate pair, and the two units are
                // joined so the message names the whole code point. A high surrogate at the very
                // end is reported by its own value.
                const char32_t codePoint = text.at(i).isHighSurrogate() && i + 1 < text.size()
                                               ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                               : text.at(i).unicode();
                *unknown = QStringLiteral("\"%1\" (U+%2)").arg(
                    QString::fromUcs4(&codePoint, 1),
                    QString::number(uint(codePoint), 16).toUpper().rightJustified(4, QLatin1Char('0')));
                // One unknown symbol fails the whole text, and the partial result is dropped.
                // unknown must not be null.
                return std::nullopt;
            }
            result += found->becomes;
            // Advances past the whole matched written form, not just one character.
            i += found->written.size();
        }
        return result;
    }

private:
    struct Entry
    {
        QString written;
        QString becomes;
    };

    const Entry *match(const QString &text, qsizetype at) const
    {
        // Looks up by the first UTF-16 unit. translate's loop guarantees that at is below
        // text.size().
        const auto candidates = m_byFirst.constFind(text.at(at));
        if (candidates == m_byFirst.cend())
            return nullptr;
        for (const Entry &entry : *candidates) {
            if (QStringView(text).sliced(at).startsWith(entry.written))
                return &entry;
        }
        return nullptr;
    }

    QHash<QChar, QList<Entry>> m_byFirst;
};

} // namespace

// Only the exact names match, ignoring case: "IPA" and "X-SAMPA" do, "xsampa" does not.
std::optional<PhoneticNotation::Alphabet> PhoneticNotation::alphabetNamed(const QString &name)
{
    if (name.compare(QLatin1String("ipa"), Qt::CaseInsensitive) == 0)
        return Alphabet::Ipa;
    if (name.compare(QLatin1String("x-sampa"), Qt::CaseInsensitive) == 0)
        return Alphabet::XSampa;
    return std::nullopt;
}

std::optional<QString> PhoneticNotation::ipaFromXSampa(const QString &xsampa, QString *problem)
{
    // Built once, on the first call.
    static const SymbolTable table(XSampaSymbols);
    QString unknown;
    // The X-SAMPA table has no "tS" row, so "t" and "S" give "tʃ". espeakFromIpa then reads "tʃ"
    // as its single two-letter symbol and gives "tS".
    std::optional<QString> ipa = table.translate(xsampa, &unknown);
    if (!ipa)
        *problem = QStringLiteral("The X-SAMPA symbol %1 in \"%2\" is not known").arg(unknown, xsampa);
    return ipa;
}

std::optional<QString> PhoneticNotation::espeakFromIpa(const QString &ipa, QString *problem)
{
    static const SymbolTable table(IpaSymbols);
    QString unknown;
    // Normalised to NFC first, so a letter typed as a base character plus a combining mark is
    // looked up as its single precomposed character, where one exists.
    std::optional<QString> mnemonics = table.translate(ipa.normalized(QString::NormalizationForm_C), &unknown);
    if (!mnemonics)
        *problem = QStringLiteral("The IPA symbol %1 in \"%2\" has no espeak-ng phoneme").arg(unknown, ipa);
    return mnemonics;
}
