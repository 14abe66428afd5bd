#include "importeddocument.h"

#include "markupnesting.h"
#include "sealedtextdocument.h"

void ImportedDocument::fill(SealedTextDocument &document) const
{
    switch (markup) {
    case Markup::Html:
        document.setHtml(text);
        return;
    case Markup::Markdown:
        document.setMarkdown(text);
        return;
    case Markup::PlainText:
        document.setPlainText(text);
        return;
    }
}

bool ImportedDocument::nestsTooDeeply() const
{
    switch (markup) {
    case Markup::Html:
        return MarkupNesting::htmlTooDeep(text);
    case Markup::Markdown:
        return MarkupNesting::markdownTooDeep(text);
    case Markup::PlainText:
        break;
    }
    return false;
}
