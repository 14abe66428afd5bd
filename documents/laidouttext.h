#pragma once

#include "footnotes.h"
#include "textline.h"

// The text of laid-out pages (a PDF's, a scan's) as a person reads it: the pages' furniture
// left out, their columns in order, lines joined into paragraphs across columns and pages,
// headings where the type is larger, footnotes after the paragraph that cites them.
namespace LaidOutText {

// Sets each page's body height from the lines of `pages`: those of pages read from a
// picture apart from the rest, as their lines are measured differently.
void setBodyHeights(QList<PageText> &pages, const QList<bool> &scanned);

// The HTML of `pages`, whose body heights are set.
QString toHtml(QList<PageText> pages, FootnoteReading footnotes);

} // namespace LaidOutText
