#include "fuzzsupport.h"
#include "lecternerror.h"
#include "pronunciationlexicon.h"
#include "ssmldocument.h"

namespace {

// A speech document: refused with a reason, or its markup within its text, in order.
void readAsSpeech(const QByteArray &xml)
{
    SsmlDocument document;
    try {
        document = SsmlDocument::parse(xml);
    } catch (const LecternError &error) {
        require(error.message().startsWith(QStringLiteral("line ")), "a refusal says the line and column");
        return;
    }
    const int length = int(document.text.size());
    int reached = 0;
    for (const SpeechMarkup::Replacement &replacement : std::as_const(document.markup.replacements)) {
        require(reached <= replacement.start && replacement.start < replacement.end && replacement.end <= length,
                "replacements lie in order within the text, apart");
        reached = replacement.end;
    }
    int previous = 0;
    for (const SpeechMarkup::Pause &pause : std::as_const(document.markup.pauses)) {
        require(previous <= pause.position && pause.position <= length, "pauses lie in order within the text");
        require(pause.milliseconds > 0 && pause.milliseconds <= SsmlDocument::LongestPauseMs, "pauses are bounded");
        previous = pause.position;
    }
}

} // namespace

// XML from outside as a speech document, and as a pronunciation lexicon: refused with a
// reason, or read into entries that can all be used and that write out and read back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    silenceQtWarnings();
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    readAsSpeech(xml);
    PronunciationLexicon::Read read;
    try {
        read = PronunciationLexicon::parse(xml);
    } catch (const LecternError &error) {
        require(error.message().startsWith(QStringLiteral("line ")), "a refusal says the line and column");
        return 0;
    }
    for (const PronunciationEntry &entry : std::as_const(read.entries))
        require(entry.problem().isEmpty(), "every entry read can be used");
    QStringList leftOut;
    const PronunciationLexicon::Read again = PronunciationLexicon::parse(PronunciationLexicon::write(read.entries, &leftOut));
    require(leftOut.isEmpty(), "a lexicon's entries all fit in a lexicon");
    require(again.problems.isEmpty() && again.entries == read.entries, "the entries read write out and read back the same");
    return 0;
}
