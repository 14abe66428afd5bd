/*
 * Finds a rich-text document's chapter headings by grouping its non-blank heading blocks by level
 * and choosing one level. It also lists the texts of those headings.
 */
#include "documentheadings.h"

#include <QMap>
#include <QTextBlock>
#include <QTextDocument>

QList<DocumentHeadings::Heading> DocumentHeadings::chaptersOf(const QTextDocument &document)
{
    QMap<int, QList<Heading>> byLevel;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level > 0 && !block.text().trimmed().isEmpty())
            byLevel[level].append({block.text(), block.position()});
    }
    // QMap iterates in ascending level, so the outermost level with two or more headings wins. One
    // level-1 title over three level-2 chapters gives the three chapters.
    for (const QList<Heading> &headings : std::as_const(byLevel)) {
        if (headings.size() >= 2)
            return headings;
    }
    return {};
}

QStringList DocumentHeadings::of(const QTextDocument &document)
{
    QStringList texts;
    for (const Heading &heading : chaptersOf(document))
        texts.append(heading.text);
    return texts;
}
