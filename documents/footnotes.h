#pragma once

#include "textline.h"

// How a document's footnotes are read.
enum class FootnoteReading { AfterParagraph, Skip };

// Footnotes: the lines in a smaller type at a page's foot, each starting with its mark.
namespace Footnotes {

// Takes the footnotes out of the page's lines. Each is attached to the line that cites
// it, its raised mark taken out of that line, or to the page's last line when no line
// cites it; with FootnoteReading::Skip it is left out, and so is the mark.
void attach(PageText &page, FootnoteReading reading);

} // namespace Footnotes
