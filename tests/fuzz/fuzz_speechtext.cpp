#include "fuzzsupport.h"
#include "phonemespan.h"
#include "speechtext.h"

#include <QStringDecoder>
#include <cstring>

namespace {

// The bytes as UTF-16, so that unpaired surrogates and every control character occur.
QString utf16Text(const uint8_t *data, size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size_t(text.size()) * sizeof(QChar));
    return text;
}

bool isWithin(const SpeechText &text, int offset)
{
    return offset >= 0 && offset <= text.size();
}

bool splitsSurrogatePair(const QString &text, int offset)
{
    return offset > 0 && offset < text.size() && text.at(offset - 1).isHighSurrogate() && text.at(offset).isLowSurrogate();
}

// Valid UTF-8 with no NUL, and the text's own code points but for those made spaces.
void checkEngineText(const SpeechText &text)
{
    const QByteArray engineText = text.engineText();
    require(!engineText.contains('\0'), "the engine's text has no NUL before its end");
    // A leading U+FEFF is one of the text's code points, not a byte order mark to drop.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString decoded = utf8.decode(engineText);
    require(!utf8.hasError(), "the engine's text is valid UTF-8");
    const QList<uint> spoken = decoded.toUcs4();
    const QList<uint> original = text.text().toUcs4();
    require(spoken.size() == original.size(), "the engine's text has one code point for each of the text's");
    for (qsizetype i = 0; i < spoken.size(); ++i)
        require(spoken[i] == original[i] || spoken[i] == ' ', "the engine's text keeps each code point or makes it a space");
}

// With phoneme input the same, but for the marks of phoneme spans made brackets; the
// phoneme input opens only where the text has the marks that open it.
void checkPhonemeInputText(const SpeechText &text)
{
    const QString decoded = QString::fromUtf8(text.engineText(SpeechText::Phonemes::Said));
    const QList<uint> spoken = decoded.toUcs4();
    const QList<uint> original = text.text().toUcs4();
    require(spoken.size() == original.size(), "the phoneme input text has one code point for each of the text's");
    for (qsizetype i = 0; i < spoken.size(); ++i) {
        const bool bracket = (spoken[i] == '[' && original[i] == PhonemeSpan::OpenMark)
                             || (spoken[i] == ']' && original[i] == PhonemeSpan::CloseMark);
        require(spoken[i] == original[i] || spoken[i] == ' ' || bracket,
                "the phoneme input text keeps each code point, makes it a space or a mark a bracket");
        if (i > 0 && spoken[i - 1] == '[' && spoken[i] == '[')
            require(original[i - 1] == PhonemeSpan::OpenMark && original[i] == PhonemeSpan::OpenMark,
                    "the phoneme input opens only at a span's marks");
    }
}

// Engine positions map in order to offsets within the text, never inside a surrogate pair.
void checkEnginePositions(const SpeechText &text)
{
    const int codePoints = int(text.text().toUcs4().size());
    int previous = 0;
    for (int position = 0; position <= codePoints + 2; ++position) {
        const int offset = text.offsetOfEnginePosition(position);
        require(isWithin(text, offset), "an engine position maps within the text");
        require(offset >= previous, "engine positions map in order");
        require(!splitsSurrogatePair(text.text(), offset), "an engine position maps to a whole code point");
        previous = offset;
    }
}

// The words the engine's events would select, one offset after the other.
void checkWords(const SpeechText &text)
{
    SpeechText::Range previous;
    for (int offset = 0; offset <= text.size(); ++offset) {
        const SpeechText::Range word = text.wordAt(offset, previous);
        if (word.isValid()) {
            require(word.start < word.end && word.end <= text.size(), "a word is a range within the text");
            previous = word;
        }
        if (offset < text.size() && text.text().at(offset).isLetterOrNumber())
            require(word.start <= offset && offset < word.end, "the word at a letter holds it");
    }
}

void checkSpacesAndSentences(const SpeechText &text)
{
    for (int offset = 0; offset <= text.size(); ++offset) {
        text.followsTitleAbbreviation(offset);
        const int next = text.skipSpaces(offset);
        require(next >= offset && isWithin(text, next), "skipping spaces stays within the text");
        const int end = text.trimmedEnd(offset, text.size());
        require(end >= offset && isWithin(text, end), "trimming stays within the text");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const SpeechText text(utf16Text(data, size));
    checkEngineText(text);
    checkPhonemeInputText(text);
    checkEnginePositions(text);
    checkWords(text);
    checkSpacesAndSentences(text);
    return 0;
}
