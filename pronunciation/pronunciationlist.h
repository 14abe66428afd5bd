#pragma once

#include "pronunciationentry.h"

#include <QList>
#include <QStringList>

// The pronunciation list as a plain UTF-8 text file, one entry a line:
//
//     word or expression <TAB> spoken as <TAB> flags
//
// The flags are letters: r (a regular expression), w (whole words only), c (match
// case), p (spoken as the IPA phonemes written); "-" for none. Without the flags field an entry is a whole word in any case.
// Empty lines, and lines starting with # without a tab (comments), are skipped.
// config.dat keeps the entries in the same form.
//
// A file whose content is XML is read as a pronunciation lexicon (PronunciationLexicon),
// and a file named .pls or .xml is written as one.
class PronunciationList
{
public:
    static QString toLine(const PronunciationEntry &entry);
    // The entry on the line, or nothing with `*problem` saying why not.
    static std::optional<PronunciationEntry> fromLine(const QString &line, QString *problem);

    struct Imported
    {
        QList<PronunciationEntry> entries;
        QStringList problems; // "Line n: why", for each line or lexeme left out
    };
    // Throws LecternError when the file cannot be read, is not UTF-8 text or is a
    // malformed lexicon (saying the line and column).
    static Imported read(const QString &fileName);
    // Returns the patterns of the entries the file's form cannot hold (a lexicon holds no
    // regular expressions). Throws LecternError when the file cannot be written; an
    // existing file then stays.
    static QStringList write(const QString &fileName, const QList<PronunciationEntry> &entries);

private:
    static Imported readLexicon(const QString &fileName, const QByteArray &bytes);
};
