/*
 * Groups non-blank heading blocks by level. QMap runs through levels in ascending order, so one
 * level-1 title above five level-2 headings gives the five.
 */
#include "documentheadings.h"

#include <QMap>
#include <QTextBlock>
#include <QTextDocument>

QStringList DocumentHeadings::of(const QTextDocument &document)
{
    QMap<int, QStringList> byLevel;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level > 0 && !block.text().trimmed().isEmpty())
            byLevel[level].append(block.text());
    }
    for (const QStringList &headings : std::as_const(byLevel)) {
        if (headings.size() >= 2)
            return headings;
    }
    return {};
}
