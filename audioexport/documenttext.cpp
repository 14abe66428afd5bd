#include "documenttext.h"

#include "chaptersplitter.h"
#include "documentheadings.h"
#include "documentimport.h"
#include "importprogress.h"
#include "lecternerror.h"
#include "sealedtextdocument.h"
#include "sentencebreaks.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>

ExportDocument DocumentText::load(const QString &fileName, FootnoteReading footnotes)
{
    ImportProgress progress;
    ImportOptions options;
    options.footnotes = footnotes;
    // A locked PDF's PasswordNeeded is a LecternError too: its message says the file needs a password.
    const DocumentImport import = DocumentImport::run(fileName, options, progress);
    ExportDocument document;
    // An importer names a document without a title after its file; an export names it
    // by its first words instead.
    if (import.document.title != QFileInfo(fileName).completeBaseName())
        document.title = import.document.title;
    document.cover = import.document.cover;
    if (import.document.markup == ImportedDocument::Markup::PlainText) {
        document.text = import.document.text;
        document.speech = import.document.speech;
        document.languages = languagesOfPlainText(document.text);
    } else {
        SealedTextDocument rich;
        // Without a display the default font has no size, and Qt's HTML reader warns of
        // headings sized below zero; the size is of no matter to the text.
        rich.setDefaultFont(QFont(QString(), 12));
        import.document.fill(rich);
        QList<int> unheard;
        document.text = heardText(rich, unheard);
        document.chapters = chaptersOf(rich, document.text, unheard, import.document.chapterTitles);
        document.languages = languagesOf(rich, unheard);
        // Formats without chapters of their own still mark their headings.
        if (document.chapters.isEmpty())
            document.headings = DocumentHeadings::of(rich);
    }
    return document;
}

QString DocumentText::spokenText(const QString &html)
{
    ImportedDocument piece;
    piece.markup = ImportedDocument::Markup::Html;
    piece.text = html;
    SealedTextDocument rich;
    rich.setDefaultFont(QFont(QString(), 12));
    piece.fill(rich);
    QList<int> unheard;
    return heardText(rich, unheard);
}

// The voice hears a sentence end wherever the reader counts one.
QString DocumentText::heardText(const QTextDocument &rich, QList<int> &unheard)
{
    const QString plain = rich.toPlainText();
    unheard = SentenceBreaks::unheard(plain, SentenceBreaks::of(rich));
    return SentenceBreaks::heard(plain, unheard);
}

QList<LanguageRun> DocumentText::languagesOf(const QTextDocument &rich, const QList<int> &unheard)
{
    QList<LanguageRun> runs = LanguageRuns::of(rich, 0, rich.characterCount() - 1, QString());
    for (LanguageRun &run : runs) {
        run.start = SentenceBreaks::heardPosition(run.start, unheard);
        run.end = SentenceBreaks::heardPosition(run.end, unheard);
    }
    return runs;
}

QList<LanguageRun> DocumentText::languagesOfPlainText(const QString &text)
{
    QTextDocument plain;
    plain.setPlainText(text);
    return LanguageRuns::of(plain, 0, int(text.size()), QString());
}

// Where the importer marked each chapter's start.
Chapters DocumentText::chaptersOf(const QTextDocument &rich, const QString &text, const QList<int> &unheard,
                                  const QStringList &titles)
{
    if (titles.isEmpty())
        return {};
    QHash<QString, qsizetype> indexOf;
    for (qsizetype i = 0; i < titles.size(); ++i)
        indexOf.insert(ImportedDocument::chapterAnchor(i), i);
    Chapters marks;
    for (QTextBlock block = rich.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            for (const QString &name : fragment.fragment().charFormat().anchorNames()) {
                const auto index = indexOf.constFind(name);
                if (index != indexOf.cend())
                    marks.append({titles.at(*index), SentenceBreaks::heardPosition(fragment.fragment().position(), unheard), 0});
            }
        }
    }
    return marks.isEmpty() ? Chapters() : ChapterSplitter::atMarks(text, marks);
}

ExportDocument DocumentText::readStandardInput()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        throw LecternError(QStringLiteral("Cannot read standard input: %1").arg(input.errorString()));
    ExportDocument document;
    document.text = QString::fromUtf8(input.readAll());
    document.languages = languagesOfPlainText(document.text);
    return document;
}
