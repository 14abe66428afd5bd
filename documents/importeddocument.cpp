#include "importeddocument.h"

#include <QTextDocumentFragment>

QTextDocumentFragment ImportedDocument::toFragment() const
{
    switch (markup) {
    case Markup::Html:
        return QTextDocumentFragment::fromHtml(text);
    case Markup::Markdown:
        return QTextDocumentFragment::fromMarkdown(text);
    case Markup::PlainText:
        break;
    }
    return QTextDocumentFragment::fromPlainText(text);
}
