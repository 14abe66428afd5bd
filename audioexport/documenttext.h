#pragma once

#include "exportoptions.h"

class QTextDocument;

// The text of a file as the reader would speak it, with its title and chapters, for an
// export. Needs no display.
class DocumentText
{
public:
    // Opens any file the reader opens; throws LecternError with the file and the cause.
    static ExportDocument load(const QString &fileName, FootnoteReading footnotes = FootnoteReading::AfterParagraph);
    // UTF-8 text read from standard input to its end.
    static ExportDocument readStandardInput();
    // What the voice reads of a piece of HTML, as load() makes it of a document.
    static QString spokenText(const QString &html);

private:
    // The plain text of `rich` with a line break added at each sentence end the voice would
    // not hear, which go into `unheard`.
    static QString heardText(const QTextDocument &rich, QList<int> &unheard);
    // The chapters an importer marked in `rich`, whose plain text is `text` once
    // SentenceBreaks::heard() has added a line break at each of `unheard`.
    // The languages of `rich` at the positions of its heard text.
    static QList<LanguageRun> languagesOf(const QTextDocument &rich, const QList<int> &unheard);
    static QList<LanguageRun> languagesOfPlainText(const QString &text);
    static Chapters chaptersOf(const QTextDocument &rich, const QString &text, const QList<int> &unheard,
                               const QStringList &titles);
};
