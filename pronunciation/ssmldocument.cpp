/*
 * Turns an SSML document into plain text plus SpeechMarkup in one pass over the XML tokens.
 * SsmlReader appends character data with whitespace collapsed, turns p and s into blank-line
 * breaks and break elements into pauses. It keeps a stack of Voice levels for prosody and
 * emphasis, whose changes cut the text into prosody stretches. It keeps Open records for sub,
 * say-as and phoneme that become replacements when the outermost one closes. The free functions
 * turn attribute values into milliseconds, steps, factors and spoken words; finish then trims the
 * text and clamps the markup to it.
 */
#include "ssmldocument.h"

#include "boundedfile.h"
#include "guardedxmlreader.h"
#include "lecternerror.h"
#include "phonemespan.h"
#include "phoneticnotation.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

// Sentences and paragraphs are separated by a blank line.
const QString SentenceEnd = QStringLiteral("\n\n");

// Pauses of the break strengths, in milliseconds.
int strengthMs(QStringView strength)
{
    if (strength == QLatin1String("none"))
        return 0;
    if (strength == QLatin1String("x-weak"))
        return 100;
    if (strength == QLatin1String("weak"))
        return 250;
    if (strength == QLatin1String("strong"))
        return 800;
    if (strength == QLatin1String("x-strong"))
        return 1200;
    // medium, a missing attribute and any unknown strength all give 500.
    return 500;
}

// "2s", "1.5s", "500ms"; -1 for anything else.
int timeMs(QStringView time)
{
    // The unit is required. "1.5s" gives 1500 and "500ms" gives 500, while "2", "2sec" or "-1s"
    // give -1, so the caller falls back to strength.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*(ms|s)\\s*$"));
    const QRegularExpressionMatch match = form.match(time);
    if (!match.hasMatch())
        return -1;
    const double value = match.captured(1).toDouble() * (match.captured(2) == QLatin1String("s") ? 1000 : 1);
    // Capped at LongestPauseMs before rounding.
    return int(std::lround(std::min(value, double(SsmlDocument::LongestPauseMs))));
}

// Each character apart. Letters are set apart by commas: a lone "A" between spaces is
// read as the article, not as the letter.
QString spelled(const QString &text, QStringView between)
{
    QStringList characters;
    for (const QChar c : text) {
        // Whitespace is dropped and letters are upper-cased. "ab c" with ", " between gives "A, B,
        // C".
        if (!c.isSpace())
            characters.append(c.toUpper());
    }
    return characters.join(between);
}

QString ordinal(int number)
{
    const int lastTwo = number % 100;
    const int last = number % 10;
    // 11, 12 and 13 take "th" whatever their last digit: 112 gives "112th", 21 gives "21st", 3
    // gives "3rd".
    const char *ending = (lastTwo >= 11 && lastTwo <= 13) ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    return QString::number(number) + QLatin1String(ending);
}

// "2024-05-12" in format "ymd" as "May 12th 2024"; empty when the text does not fit the format.
QString dateInWords(const QString &text, const QString &format)
{
    static const QRegularExpression separators(QStringLiteral("[^0-9]+"));
    // Any run of non-digits separates the numbers, so "2024/5/12" reads the same as "2024-05-12".
    const QStringList numbers = text.split(separators, Qt::SkipEmptyParts);
    const QString order = format.isEmpty() ? QStringLiteral("ymd") : format;
    // The count of numbers must equal the count of format letters. "12/25" with format "md" gives
    // "December 25th", but with the default "ymd" it gives empty.
    if (numbers.size() != order.size())
        return {};
    int day = 0, month = 0, year = 0;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const int value = numbers.at(i).toInt();
        switch (order.at(i).unicode()) {
        case 'd': day = value; break;
        case 'm': month = value; break;
        case 'y': year = value; break;
        // A format letter other than d, m or y refuses the date.
        default: return {};
        }
    }
    // Zero is refused for a month or day that the format names. A part the format does not name
    // stays 0 and is left out of the words.
    if (month > 12 || day > 31 || (order.contains(QLatin1Char('m')) && month < 1) || (order.contains(QLatin1Char('d')) && day < 1))
        return {};
    QStringList words;
    if (month > 0)
        words.append(QLocale::c().monthName(month));
    if (day > 0)
        words.append(ordinal(day));
    // The year is said whenever the format has y, even when it is 0.
    if (order.contains(QLatin1Char('y')))
        words.append(QString::number(year));
    return words.join(QLatin1Char(' '));
}

// Digit by digit, the groups apart.
QString telephone(const QString &text)
{
    // Groups are split on anything but digits and '+'. "+1 (555) 123" gives "plus 1, 5 5 5, 1 2
    // 3".
    static const QRegularExpression groups(QStringLiteral("[^0-9+]+"));
    QStringList said;
    for (const QString &group : text.split(groups, Qt::SkipEmptyParts)) {
        QString digits = spelled(group, u" ");
        said.append(digits.replace(QLatin1Char('+'), QStringLiteral("plus")));
    }
    return said.join(QStringLiteral(", "));
}

// How a say-as is spoken; empty to read it as written.
QString sayAs(const QString &text, const QString &interpretAs, const QString &format)
{
    if (interpretAs == QLatin1String("characters") || interpretAs == QLatin1String("spell-out")
        || interpretAs == QLatin1String("letters"))
        return spelled(text, u", ");
    if (interpretAs == QLatin1String("digits"))
        return spelled(text, u" ");
    if (interpretAs == QLatin1String("ordinal")) {
        bool ok = false;
        const int number = text.trimmed().toInt(&ok);
        // A negative or non-integer text gives empty, so it is read as written.
        return ok && number >= 0 ? ordinal(number) : QString();
    }
    if (interpretAs == QLatin1String("date"))
        return dateInWords(text, format);
    if (interpretAs == QLatin1String("telephone"))
        return telephone(text);
    // Any other interpret-as value, cardinal included, is read as written.
    return {};
}

// A prosody value as a factor: "150%" and "1.5" absolute, "+20%" and "-20%" relative;
// nothing for anything else.
std::optional<double> factorOf(QStringView value)
{
    static const QRegularExpression form(QStringLiteral("^\\s*([+-]?)(\\d+(?:\\.\\d+)?)\\s*(%?)\\s*$"));
    const QRegularExpressionMatch match = form.match(value);
    if (!match.hasMatch())
        return std::nullopt;
    const double number = match.captured(2).toDouble();
    const QString sign = match.captured(1);
    // Without % only an unsigned number counts: "1.5" gives 1.5, while "+1.5" gives nothing.
    if (match.captured(3).isEmpty())
        return sign.isEmpty() ? std::optional<double>(number) : std::nullopt;
    if (sign.isEmpty())
        return number / 100;
    // "+20%" gives 1.2, "-20%" gives 0.8 and "150%" gives 1.5.
    return 1 + (sign == QLatin1String("-") ? -number : number) / 100;
}

// The steps of a scale's five names ("x-low", "low", "medium", "high", "x-high").
std::optional<int> namedStep(QStringView value, const QString &low, const QString &high)
{
    const QString medium = QStringLiteral("medium");
    const QStringList names{QStringLiteral("x-") + low, low, medium, high, QStringLiteral("x-") + high};
    const qsizetype index = names.indexOf(value.toString());
    // Three steps per name: x-low -6, low -3, medium 0, high 3, x-high 6.
    return index < 0 ? std::nullopt : std::optional<int>(int(index - 2) * 3);
}

// Rate steps: a third as fast at -10, three times at 10.
int rateSteps(QStringView rate)
{
    if (const std::optional<int> step = namedStep(rate, QStringLiteral("slow"), QStringLiteral("fast")))
        return *step;
    const std::optional<double> factor = factorOf(rate);
    if (!factor || *factor <= 0)
        return 0;
    // Steps are 10 times the base-3 logarithm of the factor. 3 gives 10, 1/3 gives -10 and 1.5
    // gives 4, and 9 gives 20. An unreadable, zero or negative factor gives 0.
    return int(std::lround(10 * std::log(*factor) / std::log(3.0)));
}

int pitchSteps(QStringView pitch)
{
    if (const std::optional<int> step = namedStep(pitch, QStringLiteral("low"), QStringLiteral("high")))
        return *step;
    static const QRegularExpression semitones(QStringLiteral("^\\s*([+-]\\d+(?:\\.\\d+)?)st\\s*$"));
    // Semitones need a sign and count one step each: "+2st" gives 2.
    if (const QRegularExpressionMatch match = semitones.match(pitch); match.hasMatch())
        return int(std::lround(match.captured(1).toDouble()));
    // A factor of 1.1 ("+10%" or "110%") gives 2 steps, and "50%" gives -10.
    const std::optional<double> factor = factorOf(pitch);
    // A step is some 5 % of the voice's pitch.
    return factor ? int(std::lround((*factor - 1) * 20)) : 0;
}

double volumeFactor(QStringView volume)
{
    static const QHash<QString, double> named{{QStringLiteral("silent"), 0}, {QStringLiteral("x-soft"), 0.3},
                                              {QStringLiteral("soft"), 0.6}, {QStringLiteral("medium"), 1},
                                              {QStringLiteral("loud"), 1}, {QStringLiteral("x-loud"), 1}};
    // loud and x-loud give 1, the same as medium.
    if (const auto found = named.constFind(volume.toString()); found != named.cend())
        return *found;
    static const QRegularExpression decibels(QStringLiteral("^\\s*([+-]?\\d+(?:\\.\\d+)?)\\s*dB\\s*$"));
    // Decibels are read as amplitude: "-6dB" gives about 0.5 and "+6dB" about 2.
    if (const QRegularExpressionMatch match = decibels.match(volume); match.hasMatch())
        return std::pow(10.0, match.captured(1).toDouble() / 20);
    bool ok = false;
    const double level = volume.toDouble(&ok);
    // A bare number is a percentage, so "50" gives 0.5. Anything unreadable or negative, such as
    // "+20%", gives 1.
    return ok && level >= 0 ? level / 100 : 1;
}

class SsmlReader
{
public:
    explicit SsmlReader(const QByteArray &xml)
        : m_reader(xml)
    {
    }

    SsmlDocument read()
    {
        // The root must be speak.
        if (m_reader.readRoot() != QLatin1String("speak"))
            m_reader.fail(QStringLiteral("this is no speech document: its root element is <%1>, not <speak>")
                              .arg(m_reader.xml().name()));
        for (;;) {
            // Every token passes through here until EndDocument. Elements that start() does not
            // name are read as if their tags were absent, and their text is kept.
            switch (m_reader.next()) {
            case QXmlStreamReader::StartElement: start(); break;
            case QXmlStreamReader::EndElement: end(); break;
            case QXmlStreamReader::Characters: addText(m_reader.xml().text()); break;
            case QXmlStreamReader::EndDocument: return finish();
            default: break;
            }
        }
    }

private:
    enum class Kind { Sub, SayAs, Phoneme };
    // A sub, say-as or phoneme still open. It records its element depth, where its text begins and
    // its attributes, plus its place in the XML for error messages.
    struct Open
    {
        Kind kind;
        int depth;
        int start;
        QXmlStreamAttributes attributes;
        qint64 line;
        qint64 column;
    };

    void start()
    {
        const QStringView name = m_reader.xml().name();
        const QXmlStreamAttributes attributes = m_reader.xml().attributes();
        if (name == QLatin1String("break")) {
            const int time = timeMs(attributes.value(QLatin1String("time")));
            // A readable time wins over strength.
            const int ms = time >= 0 ? time : strengthMs(attributes.value(QLatin1String("strength")));
            // The words on either side stay apart in the text shown.
            addText(u" ");
            // The space is added first, so the pause sits after it. A pause of 0 ms is not
            // recorded.
            if (ms > 0)
                m_document.markup.pauses.append({int(m_document.text.size()), ms});
            m_reader.skipElement();
        } else if (name == QLatin1String("p") || name == QLatin1String("s")) {
            // p and s break the text both where they start and where they end.
            endSentence();
        } else if (name == QLatin1String("prosody")) {
            // A missing attribute leaves its part of the voice unchanged: rate 0, pitch 0, volume
            // 1.
            startProsody(rateSteps(attributes.value(QLatin1String("rate"))), pitchSteps(attributes.value(QLatin1String("pitch"))),
                         volumeFactor(attributes.value(QLatin1String("volume"))));
        } else if (name == QLatin1String("emphasis")) {
            // strong, reduced and none each have their own voice; moderate, a missing level or any
            // other value slows the rate by one step. none still opens a voice so that its end tag
            // has one to close.
            const QStringView level = attributes.value(QLatin1String("level"));
            // Stronger emphasis is said more slowly; reduced, quicker and softer.
            if (level == QLatin1String("strong"))
                startProsody(-2, 1, 1);
            else if (level == QLatin1String("reduced"))
                startProsody(1, -1, 0.8);
            else if (level == QLatin1String("none"))
                startProsody(0, 0, 1);
            else
                startProsody(-1, 0, 1);
        } else if (name == QLatin1String("sub")) {
            open(Kind::Sub, attributes);
        } else if (name == QLatin1String("say-as")) {
            open(Kind::SayAs, attributes);
        } else if (name == QLatin1String("phoneme")) {
            open(Kind::Phoneme, attributes);
        } else if (name == QLatin1String("desc") || name == QLatin1String("lexicon") || name == QLatin1String("meta")
                   || name == QLatin1String("metadata")) {
            // These elements carry no spoken text, so their content is skipped.
            m_reader.skipElement();
        }
    }

    void open(Kind kind, const QXmlStreamAttributes &attributes)
    {
        // start is the text length before the element's content. end() uses depth to pair the
        // record with its end tag.
        m_open.append({kind, m_reader.depth(), int(m_document.text.size()), attributes, m_reader.xml().lineNumber(),
                       m_reader.xml().columnNumber()});
    }

    void end()
    {
        const QStringView name = m_reader.xml().name();
        if (name == QLatin1String("p") || name == QLatin1String("s"))
            endSentence();
        // A record is closed at the end tag where depth() is one less than the depth taken at its
        // start tag.
        if (!m_open.isEmpty() && m_open.last().depth == m_reader.depth() + 1)
            close(m_open.takeLast());
        // The base voice at index 0 is never removed.
        if (m_voices.size() > 1 && m_voices.last().depth == m_reader.depth() + 1) {
            endStretch();
            m_voices.removeLast();
        }
    }

    // How the voice speaks inside a prosody or emphasis, on top of how it speaks around it.
    struct Voice
    {
        // Depth of the prosody or emphasis start tag, or 0 for the base voice.
        int depth = 0;
        int rateSteps = 0;
        int pitchSteps = 0;
        double volume = 1;
        // Volume is compared exactly, so any factor not exactly 1 makes a stretch.
        bool isPlain() const { return rateSteps == 0 && pitchSteps == 0 && volume == 1; }
    };

    void startProsody(int rate, int pitch, double volume)
    {
        // The text so far is closed under the outer voice before the new one applies.
        endStretch();
        const Voice &around = m_voices.last();
        // Rate and pitch steps add and volume multiplies. rate="x-fast" (6) inside strong emphasis
        // (-2, 1, 1) gives rate 4, pitch 1, volume 1.
        m_voices.append({m_reader.depth(), around.rateSteps + rate, around.pitchSteps + pitch, around.volume * volume});
    }

    // The text since the voice last changed goes as it spoke.
    void endStretch()
    {
        const Voice &voice = m_voices.last();
        const int end = int(m_document.text.size());
        // Plain and empty stretches are not recorded, but m_stretchStart moves on either way.
        if (!voice.isPlain() && m_stretchStart < end)
            m_document.markup.prosody.append({m_stretchStart, end, voice.rateSteps, voice.pitchSteps, voice.volume});
        m_stretchStart = end;
    }

    // A stretch inside another is said as the outer one says it.
    void close(const Open &open)
    {
        // close runs after takeLast, so a non-empty m_open means this record was nested. Only the
        // outermost record yields a replacement, and it spans all the text inside it.
        if (!m_open.isEmpty())
            return;
        int start = open.start;
        int end = int(m_document.text.size());
        // Spaces at either edge stay outside the replacement. After "Ask ", a sub holding " Dr. "
        // leaves the text "Ask Dr. " and the span [4,7).
        while (start < end && m_document.text.at(start).isSpace())
            ++start;
        while (end > start && m_document.text.at(end - 1).isSpace())
            --end;
        const QString written = m_document.text.mid(start, end - start);
        const QString spoken = spokenFor(open, written);
        // A null spoken text, such as a say-as with nothing to say, leaves the words as written.
        if (start < end && !spoken.isNull())
            m_document.markup.replacements.append({start, end, spoken});
    }

    QString spokenFor(const Open &open, const QString &written) const
    {
        switch (open.kind) {
        case Kind::Sub:
            // The alias is simplified and cleared of PhonemeSpan marks.
            return PhonemeSpan::withoutMarks(open.attributes.value(QLatin1String("alias")).toString().simplified());
        case Kind::SayAs: {
            const QString said = sayAs(written, open.attributes.value(QLatin1String("interpret-as")).toString(),
                                       open.attributes.value(QLatin1String("format")).toString());
            // An empty result becomes a null string, which close takes as no replacement.
            return said.isEmpty() ? QString() : said;
        }
        case Kind::Phoneme:
            return phonemes(open, written);
        }
        return {};
    }

    QString phonemes(const Open &open, const QString &written) const
    {
        // columnNumber counts from 0, so 1 is added.
        const QString where = QStringLiteral("line %1, column %2: ").arg(open.line).arg(open.column + 1);
        const QString alphabetName = open.attributes.value(QLatin1String("alphabet")).toString();
        const auto alphabet = alphabetName.isEmpty() ? PhoneticNotation::Alphabet::Ipa : PhoneticNotation::alphabetNamed(alphabetName);
        // An unknown alphabet or symbol here fails the whole document, not just this element.
        if (!alphabet)
            throw LecternError(where + QStringLiteral("the alphabet \"%1\" is not known (use ipa or x-sampa)").arg(alphabetName));
        const QString ph = open.attributes.value(QLatin1String("ph")).toString().simplified();
        QString problem;
        const std::optional<QString> ipa =
            *alphabet == PhoneticNotation::Alphabet::XSampa ? PhoneticNotation::ipaFromXSampa(ph, &problem) : std::optional<QString>(ph);
        // X-SAMPA goes through IPA first. Both steps write into the same problem, so the message
        // names the step that failed.
        const std::optional<QString> mnemonics = ipa ? PhoneticNotation::espeakFromIpa(*ipa, &problem) : std::nullopt;
        if (!mnemonics)
            throw LecternError(where + problem);
        return PhonemeSpan::make(written, *mnemonics);
    }

    void addText(QStringView text)
    {
        for (const QChar c : text) {
            if (!c.isSpace()) {
                // A whitespace run becomes one space and never starts the text, so "a \n\t b" adds
                // "a b". A character PhonemeSpan::isMark accepts is written as a space, keeping
                // marks out of the text.
                m_document.text += PhonemeSpan::isMark(c) ? QChar(QLatin1Char(' ')) : c;
            } else if (!m_document.text.isEmpty() && !m_document.text.back().isSpace()) {
                m_document.text += QLatin1Char(' ');
            }
        }
    }

    void endSentence()
    {
        QString &text = m_document.text;
        // Only plain spaces are chopped, so an earlier "\n\n" survives and is not doubled.
        while (!text.isEmpty() && text.back() == QLatin1Char(' '))
            text.chop(1);
        if (!text.isEmpty() && !text.endsWith(SentenceEnd))
            text += text.endsWith(QLatin1Char('\n')) ? QStringLiteral("\n") : SentenceEnd;
    }

    SsmlDocument finish()
    {
        QString &text = m_document.text;
        // Trailing whitespace, a final blank-line break included, is cut. Pauses and stretches
        // past the new end are then pulled back to it, and stretches left empty are dropped.
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        const int length = int(text.size());
        for (SpeechMarkup::Pause &pause : m_document.markup.pauses)
            pause.position = std::min(pause.position, length);
        for (SpeechMarkup::Prosody &stretch : m_document.markup.prosody)
            stretch.end = std::min(stretch.end, length);
        m_document.markup.prosody.removeIf([](const SpeechMarkup::Prosody &stretch) { return stretch.start >= stretch.end; });
        return m_document;
    }

    GuardedXmlReader m_reader;
    SsmlDocument m_document;
    QList<Open> m_open;
    QList<Voice> m_voices{Voice()};
    int m_stretchStart = 0;
};

} // namespace

SsmlDocument SsmlDocument::parse(const QByteArray &xml)
{
    // Uses a fresh reader on each call, and can throw LecternError from reading the XML or from a
    // phoneme it cannot convert.
    return SsmlReader(xml).read();
}

bool SsmlDocument::looksLikeSsml(const QByteArray &head)
{
    // The XML check runs first, so content that does not start like XML is refused without
    // parsing.
    if (!startsLikeXml(head))
        return false;
    try {
        GuardedXmlReader reader(head);
        return reader.readRoot() == QLatin1String("speak");
    } catch (const LecternError &) {
        // Any LecternError while reading the root counts as not SSML instead of reaching the
        // caller.
        return false;
    }
}
