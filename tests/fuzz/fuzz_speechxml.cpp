#include "fuzzsupport.h"
#include "lecternerror.h"
#include "pronunciationlexicon.h"

// XML from outside as a pronunciation lexicon: refused with a reason, or read into
// entries that can all be used and that write out and read back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    silenceQtWarnings();
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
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
