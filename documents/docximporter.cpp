/*
 * Reads a Word document's zip: first its style sheet, then word/document.xml as one stream,
 * writing to a RichTextWriter as each paragraph or run closes. Every <w:p> or <w:r> pushes an
 * OpenElement and opens the writer, and the properties met inside fill in the innermost open
 * element. Its end tag pops it and resolves its style through the basedOn chain, with the
 * element's own settings winning over its style's. Heading levels come from outline levels or
 * heading style names, emphasis from the bold and italic toggles, and the style sheet's default
 * language is set on the finished document.
 */
#include "docximporter.h"

#include "importprogress.h"
#include "officedocument.h"
#include "richtextwriter.h"
#include "ziparchive.h"

#include <QHash>
#include <QXmlStreamReader>
#include <optional>

namespace {

const QString WordNamespace = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

struct WordStyle
{
    QString basedOn;
    int level = 0; // outline level 1..9 of a heading style; 0 for none
    std::optional<bool> bold;
    std::optional<bool> italic;
    QString language;
};

// The styles by id, and the language of the text where neither it nor its style names one.
struct StyleSheet
{
    QHash<QString, WordStyle> byId;
    QString defaultLanguage;
};


// Only the Word-namespace val attribute is read; when it is absent the result is empty.
QString wordValue(const QXmlStreamReader &xml)
{
    return xml.attributes().value(WordNamespace, QLatin1String("val")).toString();
}

// A toggle such as <w:b/> is on unless its value says off.
bool toggleValue(const QXmlStreamReader &xml)
{
    // An absent w:val gives an empty value, so a bare <w:b/> counts as on.
    const QString value = wordValue(xml);
    return value != QLatin1String("0") && value != QLatin1String("false") && value != QLatin1String("off");
}

// A style's name gives its heading level in every language; its id does only in English.
int headingLevelOfName(const QString &name)
{
    if (name.compare(QLatin1String("Title"), Qt::CaseInsensitive) == 0)
        return 1;
    // "heading 2" gives 2 from the text after the eight characters "heading "; text that is no
    // number gives 0, and qMax turns a negative number into 0.
    if (name.startsWith(QLatin1String("heading "), Qt::CaseInsensitive))
        return qMax(0, name.mid(8).toInt());
    return 0;
}

// A document without word/styles.xml gets an empty sheet: no styles and no default language.
StyleSheet readStyles(const ZipArchive &zip)
{
    StyleSheet styles;
    const QString path = QStringLiteral("word/styles.xml");
    if (!zip.contains(path))
        return styles;
    QXmlStreamReader xml(zip.read(path));
    WordStyle *current = nullptr;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.namespaceUri() != WordNamespace)
            continue;
        // A lang before the first <w:style> sets the document's default language; once a style has
        // begun, lang belongs to that style.
        if (xml.name() == QLatin1String("lang") && !current) {
            styles.defaultLanguage = wordValue(xml);
        } else if (xml.name() == QLatin1String("style")) {
            // Each <w:style> stays current until the next one; byId[] creates the entry, so a
            // repeated id writes into the same style.
            current = &styles.byId[xml.attributes().value(WordNamespace, QLatin1String("styleId")).toString()];
        } else if (!current) {
            continue;
        } else if (xml.name() == QLatin1String("name")) {
            // qMax keeps the higher of the name's level and any level already set on this style.
            current->level = qMax(current->level, headingLevelOfName(wordValue(xml)));
        } else if (xml.name() == QLatin1String("basedOn")) {
            current->basedOn = wordValue(xml);
        } else if (xml.name() == QLatin1String("outlineLvl") && wordValue(xml).toInt() < 9 && current->level == 0) {
            current->level = wordValue(xml).toInt() + 1;
        } else if (xml.name() == QLatin1String("b")) {
            current->bold = toggleValue(xml);
        } else if (xml.name() == QLatin1String("i")) {
            current->italic = toggleValue(xml);
        } else if (xml.name() == QLatin1String("lang")) {
            current->language = wordValue(xml);
        }
    }
    return styles;
}

// A style's own settings, or those of the style it is based on.
struct ResolvedStyle
{
    int level = 0;
    RichTextWriter::Emphasis emphasis;
    QString language;
};

// Walks from the style up its basedOn chain, and for each setting the first style that has one
// wins, so a style overrides the one it is based on. Example: a style with no bold, based on one
// with bold on, resolves to bold, while its own level 2 beats the base's 1. Bold and italic that
// are never set end as false.
ResolvedStyle resolve(const StyleSheet &styles, QString id)
{
    int level = 0;
    std::optional<bool> bold;
    std::optional<bool> italic;
    QString language;
    // A few steps at most: a loop of styles must not hang the import.
    for (int depth = 0; depth < 16 && !id.isEmpty(); ++depth) {
        const auto style = styles.byId.constFind(id);
        // An id missing from the sheet ends the walk with what was found so far.
        if (style == styles.byId.cend())
            break;
        if (level == 0)
            level = style->level;
        if (!bold)
            bold = style->bold;
        if (!italic)
            italic = style->italic;
        if (language.isEmpty())
            language = style->language;
        id = style->basedOn;
    }
    return {level, {bold.value_or(false), italic.value_or(false)}, language};
}

// These elements are passed over whole: deleted text, field instructions, drawings and embedded
// objects, note and comment references, and section properties.
bool isSkipped(const QXmlStreamReader &xml)
{
    static const QStringList skipped{QStringLiteral("del"), QStringLiteral("delText"), QStringLiteral("instrText"),
                                     QStringLiteral("drawing"), QStringLiteral("pict"), QStringLiteral("object"),
                                     QStringLiteral("footnoteReference"), QStringLiteral("endnoteReference"),
                                     QStringLiteral("commentReference"), QStringLiteral("sectPr")};
    // Only Word-namespace elements match, so an element of another namespace with the same name is
    // read normally.
    return xml.namespaceUri() == WordNamespace && skipped.contains(xml.name());
}

// An open <w:p> or <w:r>: what its properties have said so far.
struct OpenElement
{
    bool paragraph = false;
    int level = 0;
    std::optional<bool> bold;
    std::optional<bool> italic;
    QString style;
    QString language;
};

} // namespace

ImportedDocument DocxImporter::import(const QString &fileName, const ImportOptions &, ImportProgress &progress) const
{
    const ZipArchive zip(fileName);
    const StyleSheet styles = readStyles(zip);
    const QByteArray content = zip.read(QStringLiteral("word/document.xml"));

    QList<OpenElement> open;
    RichTextWriter writer;
    QXmlStreamReader xml(content);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Only Word-namespace tokens count. Character tokens carry no namespace, so text is picked
        // up only through <w:t>.
        if (xml.namespaceUri() != WordNamespace)
            continue;
        if (token == QXmlStreamReader::StartElement) {
            if (isSkipped(xml)) {
                // skipCurrentElement consumes the whole subtree, so a <w:t> inside <w:del> never
                // reaches the writer and its p or r, if any, is never pushed.
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("p") || xml.name() == QLatin1String("r")) {
                // Progress is the parser's character offset set against the content's size in
                // bytes, reported once per paragraph; it is an approximation.
                if (xml.name() == QLatin1String("p"))
                    progress.step(xml.characterOffset(), content.size());
                OpenElement element;
                element.paragraph = xml.name() == QLatin1String("p");
                open.append(element);
                writer.open();
            } else if (open.isEmpty()) {
                continue;
            } else if (xml.name() == QLatin1String("pStyle") || xml.name() == QLatin1String("rStyle")) {
                // Both pStyle and rStyle go to the innermost open element, whether paragraph or
                // run.
                open.last().style = wordValue(xml);
            } else if (xml.name() == QLatin1String("outlineLvl") && wordValue(xml).toInt() < 9) {
                open.last().level = wordValue(xml).toInt() + 1;
            } else if (xml.name() == QLatin1String("b") && !open.last().paragraph) {
                open.last().bold = toggleValue(xml);
            } else if (xml.name() == QLatin1String("i") && !open.last().paragraph) {
                open.last().italic = toggleValue(xml);
            } else if (xml.name() == QLatin1String("lang")) {
                open.last().language = wordValue(xml);
            } else if (xml.name() == QLatin1String("t")) {
                // readElementText consumes up to </w:t>, so that end tag never reaches the
                // EndElement branch below.
                writer.text(xml.readElementText());
            } else if (xml.name() == QLatin1String("tab")) {
                writer.text(QStringLiteral("\t"));
            } else if (xml.name() == QLatin1String("br") || xml.name() == QLatin1String("cr")) {
                writer.lineBreak();
            }
        } else if (token == QXmlStreamReader::EndElement && !open.isEmpty()
                   && (xml.name() == QLatin1String("p") || xml.name() == QLatin1String("r"))) {
            const OpenElement element = open.takeLast();
            const ResolvedStyle style = resolve(styles, element.style);
            // The element's own toggles win, then its style's resolved ones. A paragraph never has
            // its own toggles set, so its emphasis comes from its style alone.
            const RichTextWriter::Emphasis emphasis{element.bold.value_or(style.emphasis.bold),
                                                    element.italic.value_or(style.emphasis.italic)};
            const QString language = element.language.isEmpty() ? style.language : element.language;
            if (element.paragraph)
                writer.closeParagraph(element.level > 0 ? element.level : style.level, emphasis, language);
            else
                writer.closeRun(emphasis, language);
        }
    }
    ImportedDocument document = OfficeDocument::finish(xml, writer, zip, QStringLiteral("docProps/core.xml"), fileName);
    // This assignment overwrites whatever language finish set, even with an empty default.
    document.language = styles.defaultLanguage;
    return document;
}
