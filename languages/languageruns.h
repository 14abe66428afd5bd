#pragma once

#include <QList>
#include <QString>

class QTextDocument;

// Characters start..end of a text, all in one language (a BCP 47 tag).
struct LanguageRun
{
    int start = 0;
    int end = 0;
    QString language;
};

// A document's text as runs of one language each: where the document names a language
// (TextLanguage), that one; elsewhere each paragraph's as the detector finds it, and in a
// long paragraph each sentence's. A part too short to tell, or that the detector is not
// sure of, stays in the language around it: a foreign word or a short quote is not worth
// another voice.
namespace LanguageRuns {

// The runs of characters start..end, the first part that cannot be told being in
// `surrounding`. Runs follow each other without gaps; together they cover start..end.
QList<LanguageRun> of(const QTextDocument &document, int start, int end, const QString &surrounding);
// The first of them alone, found without looking further.
LanguageRun first(const QTextDocument &document, int start, int end, const QString &surrounding);

} // namespace LanguageRuns
