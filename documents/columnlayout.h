#pragma once

#include "textline.h"

// The order a person reads a page's lines in: where columns run down part of the page
// (found from the gaps between its lines that run down that part), each is read to its
// foot before the next; a title, caption or paragraph across the page is read in its place.
// A table (rows whose short cells line up in columns) is read row by row, its lines marked
// with their cells.
namespace ColumnLayout {

// `page`'s lines in reading order.
QList<TextLine> readingOrder(const PageText &page);

} // namespace ColumnLayout
