/*
 * Measures how deeply HTML or Markdown nests without building a document. libxml2's HTML parser
 * and md4c run with callbacks that only count element entries and exits in a Depth, and stop the
 * parse once Limit is passed. Markdown is checked for its own blocks and spans. The raw HTML it
 * contains is collected during the same parse and then measured as HTML. The answer comes from the
 * Depth flag, not from what the parsers return.
 */
#include "markupnesting.h"

#include <QByteArray>
#include <climits>
#include <new>
#include <libxml/HTMLparser.h>
#include <md4c.h>

namespace MarkupNesting {

namespace {

// The depth reached so far, and whether it passed the limit.
struct Depth
{
    int current = 0;
    bool exceeded = false;

    bool enter()
    {
        // Once exceeded is set it stays set. With Limit 256, the 257th nested entry makes current
        // 257, so enter() returns false from then on.
        exceeded = exceeded || ++current > Limit;
        return !exceeded;
    }
    void leave() { --current; }
};

struct HtmlScan
{
    Depth depth;
    htmlParserCtxtPtr parser = nullptr;
};

void htmlStart(void *scan, const xmlChar *, const xmlChar **)
{
    auto *html = static_cast<HtmlScan *>(scan);
    // Stopping the parser here ends the scan at the first element past the limit instead of
    // reading the rest.
    if (!html->depth.enter())
        xmlStopParser(html->parser);
}

void htmlEnd(void *scan, const xmlChar *)
{
    static_cast<HtmlScan *>(scan)->depth.leave();
}

// Markdown's own nesting, and the HTML written into it, which Qt reads as HTML.
struct MarkdownScan
{
    Depth depth;
    QByteArray html;
};

MarkdownScan &markdownScan(void *scan)
{
    return *static_cast<MarkdownScan *>(scan);
}

// A callback's non-zero answer stops md4c.
int markdownEnter(void *scan)
{
    // Block and span callbacks share one Depth, so a link inside a list item inside a quote counts
    // three levels.
    return markdownScan(scan).depth.enter() ? 0 : 1;
}

int markdownLeave(void *scan)
{
    markdownScan(scan).depth.leave();
    return 0;
}

int markdownText(MD_TEXTTYPE type, const MD_CHAR *text, MD_SIZE size, void *scan)
{
    // Only raw HTML pieces are kept, appended in order. A tag opened in one inline piece and
    // closed in a later one is therefore measured as one structure.
    if (type == MD_TEXT_HTML)
        markdownScan(scan).html.append(text, qsizetype(size));
    return 0;
}

bool utf8HtmlTooDeep(const QByteArray &utf8)
{
    // Set up once for every thread, as libxml2 asks.
    static const bool initialized = (xmlInitParser(), true);
    // The function-local static runs xmlInitParser exactly once, even when several threads reach
    // it together.
    Q_UNUSED(initialized);
    if (utf8.isEmpty())
        return false;
    HtmlScan scan;
    // libxml2 takes an int length, so the size is clamped to INT_MAX. Longer input is measured
    // over its first INT_MAX bytes.
    scan.parser = htmlCreateMemoryParserCtxt(utf8.constData(), int(qMin<qsizetype>(utf8.size(), INT_MAX)));
    // A context that cannot be created is treated as running out of memory.
    if (!scan.parser)
        throw std::bad_alloc();
    // Only the elements' starts and ends are of interest: no tree is built.
    htmlSAXHandler handler{};
    // Only start and end callbacks are set, so text, comments and other events are ignored.
    handler.startElement = htmlStart;
    handler.endElement = htmlEnd;
    // The context's own handler is freed and replaced by this stack one. It is reset to null after
    // parsing, so htmlFreeParserCtxt does not free the local handler.
    xmlFree(scan.parser->sax);
    scan.parser->sax = &handler;
    scan.parser->userData = &scan;
    // Recovery keeps malformed pages parsing, closing elements as an HTML parser does. NONET keeps
    // the parse off the network, and errors and warnings are not printed.
    htmlCtxtUseOptions(scan.parser, HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    htmlParseDocument(scan.parser);
    scan.parser->sax = nullptr;
    htmlFreeParserCtxt(scan.parser);
    return scan.depth.exceeded;
}

} // namespace

bool htmlTooDeep(const QString &html)
{
    return utf8HtmlTooDeep(html.toUtf8());
}

bool markdownTooDeep(const QString &markdown)
{
    MD_PARSER parser{};
    parser.flags = MD_DIALECT_GITHUB;
    parser.enter_block = [](MD_BLOCKTYPE, void *, void *scan) { return markdownEnter(scan); };
    parser.leave_block = [](MD_BLOCKTYPE, void *, void *scan) { return markdownLeave(scan); };
    parser.enter_span = [](MD_SPANTYPE, void *, void *scan) { return markdownEnter(scan); };
    parser.leave_span = [](MD_SPANTYPE, void *, void *scan) { return markdownLeave(scan); };
    parser.text = markdownText;
    MarkdownScan scan;
    const QByteArray utf8 = markdown.toUtf8();
    md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, &scan);
    // When Markdown's own nesting already passed the limit, its HTML is not parsed at all.
    return scan.depth.exceeded || utf8HtmlTooDeep(scan.html);
}

} // namespace MarkupNesting
