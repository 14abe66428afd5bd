/*
 * Reads and writes the pronunciation list as a PLS lexicon. parse checks the root element, its
 * namespace and its default alphabet, then hands each lexeme to a LexemeReader. LexemeReader
 * consumes the lexeme up to its end tag and gathers graphemes and pronunciations, converting
 * X-SAMPA to IPA. It then turns each grapheme into a checked PronunciationEntry. A lexeme that
 * fails becomes one problem line and reading goes on; write goes the other way, one lexeme per
 * entry a lexicon can hold.
 */
#include "pronunciationlexicon.h"

#include "guardedxmlreader.h"
#include "lecternerror.h"
#include "phoneticnotation.h"

#include <QXmlStreamWriter>

namespace {

const QString LexiconNamespace = QStringLiteral("http://www.w3.org/2005/01/pronunciation-lexicon");

// Why a lexicon cannot hold `entry` as it is, or empty when it can: a lexicon's
// grapheme is a whole word, matched in any case, and never an expression.
QString whyNotHeld(const PronunciationEntry &entry)
{
    // A regular expression is refused outright. The other two reasons can both apply and are
    // joined, as in "also inside longer words, in its case only".
    if (entry.isRegex)
        return QStringLiteral("a regular expression");
    QStringList reasons;
    if (!entry.wholeWord)
        reasons << QStringLiteral("also inside longer words");
    if (entry.matchCase)
        reasons << QStringLiteral("in its case only");
    return reasons.join(QLatin1String(", "));
}

// One alias or phoneme of a lexeme. isPhonemes marks IPA text from a phoneme element, and
// preferred marks prefer="true".
struct Pronunciation
{
    QString text;
    bool isPhonemes = false;
    bool preferred = false;
};

// A lexeme's graphemes and pronunciations, read up to its end tag.
class LexemeReader
{
public:
    // Must be constructed while the reader stands at the lexeme's start tag, because m_lexemeDepth
    // is taken from it then.
    LexemeReader(GuardedXmlReader &reader, PhoneticNotation::Alphabet alphabet)
        : m_reader(reader)
        , m_alphabet(alphabet)
    {
    }

    // The entries of the lexeme, or nothing with `*problem` saying why.
    std::optional<QList<PronunciationEntry>> read(QString *problem)
    {
        // Runs until an end tag whose depth is below the depth taken at the lexeme's start, so end
        // tags of children do not stop it. Noted problems do not stop the loop either, so the
        // reader always ends past the lexeme.
        while (m_reader.next() != QXmlStreamReader::EndElement || m_reader.depth() >= m_lexemeDepth) {
            if (m_reader.xml().tokenType() == QXmlStreamReader::StartElement)
                readChild();
        }
        // A problem noted while reading is reported ahead of a missing grapheme or pronunciation.
        if (!m_problem.isEmpty()) {
            *problem = m_problem;
            return std::nullopt;
        }
        if (m_graphemes.isEmpty()) {
            *problem = QStringLiteral("the lexeme has no grapheme");
            return std::nullopt;
        }
        if (m_pronunciations.isEmpty()) {
            *problem = QStringLiteral("the lexeme has no alias or phoneme");
            return std::nullopt;
        }
        const auto preferred = std::find_if(m_pronunciations.cbegin(), m_pronunciations.cend(),
                                            [](const Pronunciation &said) { return said.preferred; });
        // Takes the first prefer="true" pronunciation, else the first one read. The other
        // pronunciations are dropped.
        const Pronunciation &said = preferred != m_pronunciations.cend() ? *preferred : m_pronunciations.first();
        QList<PronunciationEntry> entries;
        for (const QString &grapheme : std::as_const(m_graphemes)) {
            // Each grapheme gets its own entry with the same pronunciation. The entry's defaults
            // make it a whole word in any case, as a lexicon's grapheme is.
            PronunciationEntry entry{grapheme, said.text};
            entry.isPhonemes = said.isPhonemes;
            // One grapheme the entry rules refuse, such as an IPA phoneme espeak-ng has no match
            // for, drops the whole lexeme.
            if (const QString why = entry.problem(); !why.isEmpty()) {
                *problem = why;
                return std::nullopt;
            }
            entries.append(entry);
        }
        return entries;
    }

private:
    void readChild()
    {
        // The name and attributes are taken before the element's content is read.
        const QString name = m_reader.xml().name().toString();
        const QXmlStreamAttributes attributes = m_reader.xml().attributes();
        if (name == QLatin1String("grapheme")) {
            // simplified collapses inner whitespace, so a grapheme split over lines becomes
            // single-spaced. A blank grapheme is ignored.
            const QString grapheme = m_reader.readText().simplified();
            if (!grapheme.isEmpty())
                m_graphemes.append(grapheme);
        } else if (name == QLatin1String("alias")) {
            addPronunciation(m_reader.readText().simplified(), false, attributes);
        } else if (name == QLatin1String("phoneme")) {
            readPhoneme(attributes);
        } else {
            // Any other child element is skipped along with its content.
            m_reader.skipElement();
        }
    }

    void readPhoneme(const QXmlStreamAttributes &attributes)
    {
        // A phoneme's own alphabet attribute overrides the lexicon's. When the attribute is
        // present but unknown, alphabetNamed gives nothing.
        std::optional<PhoneticNotation::Alphabet> alphabet = m_alphabet;
        if (attributes.hasAttribute(QLatin1String("alphabet")))
            alphabet = PhoneticNotation::alphabetNamed(attributes.value(QLatin1String("alphabet")).toString());
        // The text is read before the alphabet is checked, so the element is consumed even when it
        // is refused.
        const QString written = m_reader.readText().simplified();
        if (!alphabet) {
            note(QStringLiteral("the alphabet \"%1\" is not known (use ipa or x-sampa)")
                     .arg(attributes.value(QLatin1String("alphabet"))));
            return;
        }
        QString problem;
        const std::optional<QString> ipa = *alphabet == PhoneticNotation::Alphabet::XSampa
                                               ? PhoneticNotation::ipaFromXSampa(written, &problem)
                                               : std::optional<QString>(written);
        if (!ipa) {
            note(problem);
            return;
        }
        // A phoneme that is empty after simplifying is dropped by addPronunciation rather than
        // reported.
        addPronunciation(*ipa, true, attributes);
    }

    void addPronunciation(const QString &text, bool isPhonemes, const QXmlStreamAttributes &attributes)
    {
        if (text.isEmpty())
            return;
        // prefer counts only when its value is exactly "true".
        m_pronunciations.append({text, isPhonemes, attributes.value(QLatin1String("prefer")) == QLatin1String("true")});
    }

    // Only the first problem of a lexeme is told.
    void note(const QString &problem)
    {
        if (m_problem.isEmpty())
            m_problem = problem;
    }

    GuardedXmlReader &m_reader;
    PhoneticNotation::Alphabet m_alphabet;
    // This initializer reads m_reader, which is declared earlier and so is already bound.
    const int m_lexemeDepth = m_reader.depth();
    QStringList m_graphemes;
    QList<Pronunciation> m_pronunciations;
    QString m_problem;
};

} // namespace

PronunciationLexicon::Read PronunciationLexicon::parse(const QByteArray &xml)
{
    GuardedXmlReader reader(xml);
    // The root must be lexicon.
    if (reader.readRoot() != QLatin1String("lexicon"))
        reader.fail(QStringLiteral("this is no pronunciation lexicon: its root element is <%1>, not <lexicon>")
                        .arg(reader.xml().name()));
    const QStringView space = reader.xml().namespaceUri();
    // A lexicon with no namespace is accepted; any namespace other than the PLS one is refused.
    if (!space.isEmpty() && space != LexiconNamespace)
        reader.fail(QStringLiteral("the lexicon's namespace is %1, not %2").arg(space, LexiconNamespace));
    const QString alphabetName = reader.xml().attributes().value(QLatin1String("alphabet")).toString();
    const std::optional<PhoneticNotation::Alphabet> alphabet =
        alphabetName.isEmpty() ? PhoneticNotation::Alphabet::Ipa : PhoneticNotation::alphabetNamed(alphabetName);
    if (!alphabet)
        reader.fail(QStringLiteral("the alphabet \"%1\" is not known (use ipa or x-sampa)").arg(alphabetName));

    Read read;
    // Only lexeme elements met at this level are read. Any other element is skipped together with
    // everything inside it.
    while (reader.next() != QXmlStreamReader::EndDocument) {
        if (reader.xml().tokenType() != QXmlStreamReader::StartElement)
            continue;
        if (reader.xml().name() != QLatin1String("lexeme")) {
            reader.skipElement();
            continue;
        }
        // Taken before LexemeReader moves past the lexeme, so a problem names the line of the
        // lexeme's start tag.
        const qint64 line = reader.xml().lineNumber();
        QString problem;
        // Entries keep the lexicon's order, lexeme by lexeme and grapheme by grapheme.
        if (const auto entries = LexemeReader(reader, *alphabet).read(&problem))
            read.entries += *entries;
        else
            read.problems.append(QStringLiteral("Line %1: %2").arg(line).arg(problem));
    }
    return read;
}

QByteArray PronunciationLexicon::write(const QList<PronunciationEntry> &entries, QStringList *leftOut)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    // Declared before the start tag so that the declaration lands on the lexicon element itself.
    writer.writeDefaultNamespace(LexiconNamespace);
    writer.writeStartElement(QStringLiteral("lexicon"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    // Always IPA, because entries hold phonemes only in IPA; X-SAMPA is converted when read.
    writer.writeAttribute(QStringLiteral("alphabet"), QStringLiteral("ipa"));
    for (const PronunciationEntry &entry : entries) {
        if (const QString why = whyNotHeld(entry); !why.isEmpty()) {
            // leftOut must not be null. For example, a pattern "ing" that also matches inside
            // words adds "ing: also inside longer words".
            leftOut->append(QStringLiteral("%1: %2").arg(entry.pattern, why));
            continue;
        }
        writer.writeStartElement(QStringLiteral("lexeme"));
        // One grapheme per lexeme, so reading the file back gives each entry back as one entry.
        writer.writeTextElement(QStringLiteral("grapheme"), entry.pattern);
        writer.writeTextElement(entry.isPhonemes ? QStringLiteral("phoneme") : QStringLiteral("alias"), entry.spokenAs);
        writer.writeEndElement();
    }
    writer.writeEndDocument();
    return xml;
}
