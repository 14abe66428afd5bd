#pragma once

#include "textline.h"

// What a page carries for the eye and a listener does not want read: running heads and
// footers (repeated at the same place on most pages, or on most odd or even pages, their
// page numbers changing), page numbers alone at the top or foot of a page, and the
// numbers a text sets in its margin beside its lines.
namespace PageFurniture {

// Leaves out the furniture of `pages`, whose body heights are set.
void remove(QList<PageText> &pages);

// Whether `text` is a page number and nothing else: "12", "xiv", "- 3 -", "Page 4 of 9".
bool isPageNumber(const QString &text);

} // namespace PageFurniture
