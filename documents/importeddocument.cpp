/*
 * Turns an importer's result into a text document by its markup. It also names the anchored block
 * of each chapter and tells whether the markup nests too deeply to be filled safely.
 */
#include "importeddocument.h"

#include "languagemarkup.h"
#include "markupnesting.h"
#include "sealedtextdocument.h"

void ImportedDocument::fill(SealedTextDocument &document) const
{
    switch (markup) {
    case Markup::Html:
        // Only HTML has its language marked before parsing, with LanguageMarkup::apply then
        // carrying those marks into the document's formats. Markdown and plain text are set as
        // they are.
        document.setHtml(LanguageMarkup::marked(text, language));
        LanguageMarkup::apply(document);
        return;
    case Markup::Markdown:
        document.setMarkdown(text);
        return;
    case Markup::PlainText:
        document.setPlainText(text);
        return;
    }
}

QString ImportedDocument::chapterHtml(qsizetype index, const QString &body)
{
    return QStringLiteral("<div id=\"%1\">%2</div>").arg(chapterAnchor(index), body);
}

QString ImportedDocument::chapterAnchor(qsizetype index)
{
    // Anchors count from one: index 0 gives "lectern-chapter-1".
    return QStringLiteral("lectern-chapter-%1").arg(index + 1);
}

bool ImportedDocument::nestsTooDeeply() const
{
    switch (markup) {
    case Markup::Html:
        // Plain text has no nesting, so only HTML and Markdown are checked.
        return MarkupNesting::htmlTooDeep(text);
    case Markup::Markdown:
        return MarkupNesting::markdownTooDeep(text);
    case Markup::PlainText:
        break;
    }
    return false;
}
