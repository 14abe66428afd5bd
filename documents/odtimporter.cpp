/*
 * Reads an OpenDocument text file into rich text. Styles from styles.xml, then the automatic
 * styles of content.xml, fill one StyleSheet. The body of content.xml is then streamed: each
 * paragraph, heading or span is opened in RichTextWriter when it starts. At its end it is closed
 * with the emphasis and language its style resolves to through its chain of parents. Notes,
 * annotations, tracked changes, pictures and their titles are skipped whole, content included.
 * OfficeDocument::finish then builds the document from the writer, the archive and meta.xml. The
 * language of the default style becomes the document's language.
 */
#include "odtimporter.h"

#include "importprogress.h"
#include "officedocument.h"
#include "richtextwriter.h"
#include "ziparchive.h"

#include <QHash>
#include <QXmlStreamReader>
#include <optional>

namespace {

const QString TextNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString StyleNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString FoNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString OfficeNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");

// Bold and italic are optional so that a style which does not set them leaves them to its parent.
// An explicit normal weight still stops the search.
struct TextStyle
{
    QString parent;
    std::optional<bool> bold;
    std::optional<bool> italic;
    QString language;
};

// The styles by name, and the language of the text where no style names one.
struct StyleSheet
{
    QHash<QString, TextStyle> byName;
    QString defaultLanguage;
};

// fo:language with fo:country, as a language tag; empty where none is set ("none" is none).
QString languageOf(const QXmlStreamAttributes &attributes)
{
    // For example, language "de" with country "AT" gives "de-AT", and with country "none" or none
    // at all, "de".
    const QString language = attributes.value(FoNamespace, QLatin1String("language")).toString();
    const QString country = attributes.value(FoNamespace, QLatin1String("country")).toString();
    if (language.isEmpty() || language == QLatin1String("none"))
        return {};
    return country.isEmpty() || country == QLatin1String("none") ? language : language + QLatin1Char('-') + country;
}

// Collects the styles of one of the document's XML files, named and automatic alike.
void readStyles(const QByteArray &bytes, StyleSheet &styles)
{
    // `current` names the style last opened, whose text properties follow. `defaults` is true
    // inside a default style.
    QXmlStreamReader xml(bytes);
    QString current;
    bool defaults = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.namespaceUri() == StyleNamespace && xml.name() == QLatin1String("style")) {
            current = attributes.value(StyleNamespace, QLatin1String("name")).toString();
            defaults = false;
            // A style seen again, as in both files, keeps its entry, and its parent is replaced.
            styles.byName[current].parent = attributes.value(StyleNamespace, QLatin1String("parent-style-name")).toString();
        } else if (xml.namespaceUri() == StyleNamespace && xml.name() == QLatin1String("default-style")) {
            defaults = true;
        } else if (xml.namespaceUri() == StyleNamespace && xml.name() == QLatin1String("text-properties") && defaults) {
            // The first default style that names a language sets it. Later ones do not change it.
            if (styles.defaultLanguage.isEmpty())
                styles.defaultLanguage = languageOf(attributes);
        } else if (xml.namespaceUri() == StyleNamespace && xml.name() == QLatin1String("text-properties") && !current.isEmpty()) {
            TextStyle &style = styles.byName[current];
            // The language is always replaced, even by an empty one. Weight and slant change only
            // when their attribute is present, so an absent one stays unset and the parent
            // decides.
            style.language = languageOf(attributes);
            if (attributes.hasAttribute(FoNamespace, QLatin1String("font-weight")))
                style.bold = attributes.value(FoNamespace, QLatin1String("font-weight")) == QLatin1String("bold");
            if (attributes.hasAttribute(FoNamespace, QLatin1String("font-style")))
                style.italic = attributes.value(FoNamespace, QLatin1String("font-style")) == QLatin1String("italic");
        } else if (xml.namespaceUri() == OfficeNamespace && xml.name() == QLatin1String("body")) {
            // Styles come before office:body, so the body of content.xml is not scanned here.
            return;
        }
    }
}

// A style's own settings, or those of the style it is based on.
struct ResolvedStyle
{
    RichTextWriter::Emphasis emphasis;
    QString language;
};

ResolvedStyle resolve(const StyleSheet &styles, QString name)
{
    std::optional<bool> bold;
    std::optional<bool> italic;
    QString language;
    // Parents are followed a few steps at most: a loop of styles must not hang the import.
    for (int depth = 0; depth < 16 && !name.isEmpty(); ++depth) {
        // Each setting takes the nearest style in the chain that sets it. A span style "T1" set to
        // italic, whose parent "Strong" is set to bold, resolves to bold italic. The walk stops
        // after 16 styles or at a name not in the sheet.
        const auto style = styles.byName.constFind(name);
        if (style == styles.byName.cend())
            break;
        if (!bold)
            bold = style->bold;
        if (!italic)
            italic = style->italic;
        if (language.isEmpty())
            language = style->language;
        name = style->parent;
    }
    // Settings no style in the chain set count as not bold and not italic. The language stays
    // empty.
    return {{bold.value_or(false), italic.value_or(false)}, language};
}

bool isSkipped(const QXmlStreamReader &xml)
{
    static const QStringList skipped{QStringLiteral("note"), QStringLiteral("tracked-changes"),
                                     QStringLiteral("sequence-decls"), QStringLiteral("bookmark-ref")};
    // The names listed above count only in the text namespace. annotation, image, desc and title
    // count in any namespace, such as draw:image or svg:title.
    return (xml.namespaceUri() == TextNamespace && skipped.contains(xml.name()))
           || xml.name() == QLatin1String("annotation") || xml.name() == QLatin1String("image")
           || xml.name() == QLatin1String("desc") || xml.name() == QLatin1String("title");
}

} // namespace

ImportedDocument OdtImporter::import(const QString &fileName, const ImportOptions &, ImportProgress &progress) const
{
    const ZipArchive zip(fileName);
    StyleSheet styles;
    // styles.xml is optional and is read before content.xml, so the automatic styles are read
    // after the named ones.
    if (zip.contains(QStringLiteral("styles.xml")))
        readStyles(zip.read(QStringLiteral("styles.xml")), styles);
    const QByteArray content = zip.read(QStringLiteral("content.xml"));
    readStyles(content, styles);

    struct OpenElement
    {
        QString style;
        int level; // a heading's outline level; 0 for a paragraph, -1 for a span
    };
    // A stack that follows the nesting of paragraphs, headings and spans. Each end pops the
    // innermost one.
    QList<OpenElement> open;
    RichTextWriter writer;
    QXmlStreamReader xml(content);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        const bool inText = xml.namespaceUri() == TextNamespace;
        if (token == QXmlStreamReader::StartElement) {
            const QString style = xml.attributes().value(TextNamespace, QLatin1String("style-name")).toString();
            // skipCurrentElement reads through to the element's own end. Its text and inner
            // paragraphs never reach the writer, and no end token pops the stack.
            if (isSkipped(xml)) {
                xml.skipCurrentElement();
            } else if (inText && xml.name() == QLatin1String("p")) {
                // Progress is reported at each paragraph, as the reader's offset into content.xml
                // against its size. step() also throws ImportCanceled here once the import is
                // cancelled.
                progress.step(xml.characterOffset(), content.size());
                open.append({style, 0});
                writer.open();
            } else if (inText && xml.name() == QLatin1String("h")) {
                // A heading without an outline level, or with level 0, gets level 1.
                open.append({style, qMax(1, xml.attributes().value(TextNamespace, QLatin1String("outline-level")).toInt())});
                writer.open();
            } else if (inText && xml.name() == QLatin1String("span")) {
                open.append({style, -1});
                writer.open();
            } else if (inText && xml.name() == QLatin1String("s")) {
                // text:s is written as a single space.
                writer.text(QStringLiteral(" "));
            } else if (inText && xml.name() == QLatin1String("tab")) {
                writer.text(QStringLiteral("\t"));
            } else if (inText && xml.name() == QLatin1String("line-break")) {
                writer.lineBreak();
            }
        } else if (token == QXmlStreamReader::EndElement && inText && !open.isEmpty()
                   && (xml.name() == QLatin1String("p") || xml.name() == QLatin1String("h") || xml.name() == QLatin1String("span"))) {
            // The style is resolved only at the end, because the writer takes emphasis and
            // language when it closes the run or paragraph. Level -1 closes a run, and 0 or above
            // closes a paragraph or heading.
            const OpenElement element = open.takeLast();
            const ResolvedStyle style = resolve(styles, element.style);
            if (element.level < 0)
                writer.closeRun(style.emphasis, style.language);
            else
                writer.closeParagraph(element.level, style.emphasis, style.language);
        } else if (token == QXmlStreamReader::Characters && !open.isEmpty()) {
            // Text counts only while an element is open, so characters outside any paragraph,
            // heading or span are dropped.
            writer.text(xml.text().toString());
        }
    }
    ImportedDocument document = OfficeDocument::finish(xml, writer, zip, QStringLiteral("meta.xml"), fileName);
    // Set after finish() from the default style, even when that language is empty.
    document.language = styles.defaultLanguage;
    return document;
}
