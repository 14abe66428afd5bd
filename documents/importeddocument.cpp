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

QString ImportedDocument::chapterHtml(qsizetype index, const QString &body)
{
    return QStringLiteral("<div id=\"%1\">%2</div>").arg(chapterAnchor(index), body);
}

QString ImportedDocument::chapterAnchor(qsizetype index)
{
    return QStringLiteral("lectern-chapter-%1").arg(index + 1);
}
