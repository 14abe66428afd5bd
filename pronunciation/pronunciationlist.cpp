/*
 * Reads and writes the pronunciation list file in either of two forms. read loads a size-bounded
 * file and hands XML-looking content to PronunciationLexicon. Anything else it decodes as UTF-8
 * and parses line by line with fromLine, collecting one problem per bad line. write picks the form
 * by file name, and toLine and fromLine turn one entry into its tab-separated line and back.
 */
#include "pronunciationlist.h"

#include "boundedfile.h"
#include "guardedxmlreader.h"
#include "lecternerror.h"
#include "pronunciationlexicon.h"
#include "wholefile.h"

#include <QDir>
#include <QStringDecoder>

namespace {

const QChar Tab = QLatin1Char('\t');

// Flags come in the fixed order r, w, c, p. A case-matching whole word gives "wc".
QString flagsOf(const PronunciationEntry &entry)
{
    QString flags;
    if (entry.isRegex)
        flags += QLatin1Char('r');
    if (entry.wholeWord)
        flags += QLatin1Char('w');
    if (entry.matchCase)
        flags += QLatin1Char('c');
    if (entry.isPhonemes)
        flags += QLatin1Char('p');
    // "-" stands for no flags, because an empty or missing field would read back as a whole word.
    return flags.isEmpty() ? QStringLiteral("-") : flags;
}

QString nativePath(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

bool isLexiconName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".pls"), Qt::CaseInsensitive)
           || fileName.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
}

} // namespace

QString PronunciationList::toLine(const PronunciationEntry &entry)
{
    return entry.pattern + Tab + entry.spokenAs + Tab + flagsOf(entry);
}

std::optional<PronunciationEntry> PronunciationList::fromLine(const QString &line, QString *problem)
{
    const QStringList fields = line.split(Tab);
    // A pattern or spoken text holding a tab would add a field, so such a line is refused here.
    if (fields.size() < 2 || fields.size() > 3) {
        *problem = QStringLiteral("expected the word, a tab, how it is spoken and optionally a tab and flags");
        return std::nullopt;
    }
    PronunciationEntry entry{fields.at(0), fields.at(1)};
    const QString flags = fields.size() == 3 ? fields.at(2).trimmed() : QString();
    // An empty or blank flags field, as after a trailing tab, keeps the defaults. Letters that are
    // given replace the defaults, so w must be listed for the entry to stay whole-word.
    if (!flags.isEmpty()) {
        entry.wholeWord = false;
        for (const QChar flag : flags) {
            if (flag == QLatin1Char('r'))
                entry.isRegex = true;
            else if (flag == QLatin1Char('w'))
                entry.wholeWord = true;
            else if (flag == QLatin1Char('c'))
                entry.matchCase = true;
            else if (flag == QLatin1Char('p'))
                entry.isPhonemes = true;
            else if (flag != QLatin1Char('-') || flags.size() != 1) {
                *problem = QStringLiteral("unknown flags \"%1\" (use r, w, c, p or -)").arg(flags);
                return std::nullopt;
            }
        }
    }
    *problem = entry.problem();
    if (!problem->isEmpty())
        return std::nullopt;
    return entry;
}

PronunciationList::Imported PronunciationList::read(const QString &fileName)
{
    QByteArray bytes;
    try {
        // The size limit is the XML reader's, and it applies to both forms.
        bytes = readBoundedFile(fileName, GuardedXmlReader::MaxBytes, QStringLiteral("a pronunciation list"));
    } catch (const LecternError &error) {
        throw LecternError(QStringLiteral("Unable to read %1: %2").arg(nativePath(fileName), error.message()));
    }
    // A lexicon is told by its content: a line of the text form cannot begin as XML does.
    if (startsLikeXml(bytes))
        return readLexicon(fileName, bytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // Invalid UTF-8 anywhere rejects the whole file, not just one line.
    if (utf8.hasError())
        throw LecternError(QStringLiteral("Unable to read %1: it is not UTF-8 text.").arg(nativePath(fileName)));

    Imported imported;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // Drops the carriage return of CRLF line ends.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A comment holds no tab: an entry for a word starting with # stays an entry.
        if (line.trimmed().isEmpty() || (line.startsWith(QLatin1Char('#')) && !line.contains(Tab)))
            continue;
        QString problem;
        if (const auto entry = fromLine(line, &problem))
            imported.entries.append(*entry);
        else
            imported.problems.append(QStringLiteral("Line %1: %2").arg(i + 1).arg(problem));
    }
    return imported;
}

PronunciationList::Imported PronunciationList::readLexicon(const QString &fileName, const QByteArray &bytes)
{
    try {
        PronunciationLexicon::Read read = PronunciationLexicon::parse(bytes);
        return {read.entries, read.problems};
    } catch (const LecternError &error) {
        throw LecternError(QStringLiteral("Unable to read the lexicon %1: %2").arg(nativePath(fileName), error.message()));
    }
}

QStringList PronunciationList::write(const QString &fileName, const QList<PronunciationEntry> &entries)
{
    QByteArray bytes;
    QStringList leftOut;
    // Matches .pls or .xml in any case.
    if (isLexiconName(fileName)) {
        bytes = PronunciationLexicon::write(entries, &leftOut);
    } else {
        for (const PronunciationEntry &entry : entries)
            bytes += toLine(entry).toUtf8() + '\n';
    }
    const QString cause = writeWholeFile(fileName, bytes);
    if (!cause.isEmpty())
        throw LecternError(QStringLiteral("Unable to write to %1: %2").arg(nativePath(fileName), cause));
    return leftOut;
}
