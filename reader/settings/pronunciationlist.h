#pragma once

#include "pronunciationentry.h"

#include <QList>
#include <QStringList>

// The pronunciation list as a plain UTF-8 text file, one entry a line:
//
//     word or expression <TAB> spoken as <TAB> flags
//
// The flags are letters: r (a regular expression), w (whole words only), c (match
// case); "-" for none. Without the flags field an entry is a whole word in any case.
// Empty lines, and lines starting with # without a tab (comments), are skipped.
// config.dat keeps the entries in the same form.
class PronunciationList
{
public:
    static QString toLine(const PronunciationEntry &entry);
    // The entry on the line, or nothing with `*problem` saying why not.
    static std::optional<PronunciationEntry> fromLine(const QString &line, QString *problem);

    struct Imported
    {
        QList<PronunciationEntry> entries;
        QStringList problems; // "Line n: why", for each line left out
    };
    // Throws LecternError when the file cannot be read or is not UTF-8 text.
    static Imported read(const QString &fileName);
    // Throws LecternError when the file cannot be written; an existing file then stays.
    static void write(const QString &fileName, const QList<PronunciationEntry> &entries);
};
