#pragma once

#include <QString>

// How deeply a document's elements may nest. Qt's rich text import spends time on each
// element in proportion to its depth: elements nested by the hundred thousand, as a
// page of unclosed tags has them, would hold an import for hours, while real documents
// stay far below. The limit is libxml2's own for XML.
namespace MarkupNesting {

constexpr int Limit = 256;

// Whether HTML nests deeper than Limit, its elements closed as an HTML parser closes them.
bool htmlTooDeep(const QString &html);

// Whether Markdown's blocks and spans nest deeper than Limit (lists in lists, quotes in
// quotes, emphasis in links...).
bool markdownTooDeep(const QString &markdown);

} // namespace MarkupNesting

// Thrown by an importer whose document nests deeper than MarkupNesting::Limit.
struct NestedTooDeeply
{
};
