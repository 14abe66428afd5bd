#include "importeddocument.h"

#include <QTextDocument>

void ImportedDocument::fill(QTextDocument &document) const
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
