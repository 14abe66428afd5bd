/*
 * Carries HTML language attributes through a text document's HTML import. marked parses the page
 * with libxml2 and walks it in document order with one Marker, which puts an empty anchor named
 * AnchorPrefix plus the tag wherever visible text changes language; the tree is then written back
 * out as HTML. After the document has read that HTML, apply turns each mark into the TextLanguage
 * property on the text up to the next mark and removes the anchor names, so the two calls must run
 * in that order with the loading between them.
 */
#include "languagemarkup.h"

#include "textlanguage.h"

#include <QList>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <memory>

namespace {

// Only anchor names starting with this are read as language marks; apply leaves the page's other
// anchor names in place.
const QString AnchorPrefix = QStringLiteral("lectern-language:");

// The trimmed value when it has the form of a tag; empty when the attribute is absent or
// malformed, so the element then inherits its parent's language.
QString attribute(xmlNode *element, const char *name)
{
    xmlChar *value = xmlGetProp(element, reinterpret_cast<const xmlChar *>(name));
    if (!value)
        return {};
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(value)).trimmed();
    xmlFree(value);
    return TextLanguage::checked(text);
}

// What no reader shows: no text of the page is in it.
bool holdsNoText(xmlNode *element)
{
    static const QList<QByteArray> names{"head", "script", "style", "title", "template"};
    return names.contains(QByteArray(reinterpret_cast<const char *>(element->name)).toLower());
}

// Also true for an empty node; layout whitespace between tags gets no mark.
bool isBlank(const xmlNode *text)
{
    for (const xmlChar *c = text->content; c && *c; ++c) {
        if (!(*c == ' ' || *c == '\t' || *c == '\n' || *c == '\r'))
            return false;
    }
    return true;
}

// Marks the texts under `parent` spoken in `language` where the text before was in another.
class Marker
{
public:
    explicit Marker(const QString &language)
        : m_previous(language)
    {
    }

    // m_previous persists across the whole recursive walk, so each text is compared with the text
    // before it in document order, not with its parent. Example, default "en": in <p
    // lang="de">Hallo <i>Welt</i></p><p>Hi</p> marks go before "Hallo" (de) and "Hi" (en), none
    // before "Welt".
    void mark(xmlNode *parent, const QString &language)
    {
        for (xmlNode *child = parent->children; child; child = child->next) {
            if (child->type == XML_ELEMENT_NODE && !holdsNoText(child)) {
                QString own = attribute(child, "lang");
                if (own.isEmpty())
                    own = attribute(child, "xml:lang");
                mark(child, own.isEmpty() ? language : own);
            } else if (child->type == XML_TEXT_NODE && !isBlank(child) && language != m_previous) {
                xmlNode *anchor = xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("a"));
                xmlSetProp(anchor, reinterpret_cast<const xmlChar *>("name"),
                           reinterpret_cast<const xmlChar *>((AnchorPrefix + language).toUtf8().constData()));
                // Inserting before the child leaves child->next unchanged, so the loop goes on to
                // the real next sibling.
                xmlAddPrevSibling(child, anchor);
                m_previous = language;
            }
        }
    }

private:
    QString m_previous;
};

} // namespace

namespace LanguageMarkup {

QString marked(const QString &html, const QString &bookLanguage)
{
    const QString defaultLanguage = TextLanguage::checked(bookLanguage);
    static const QRegularExpression namesLanguage(QStringLiteral("\\blang\\s*="), QRegularExpression::CaseInsensitiveOption);
    // With no default language and no "lang=" anywhere in the text there is nothing to mark, and
    // the page is returned without being parsed.
    if (defaultLanguage.isEmpty() && !html.contains(namesLanguage))
        return html;
    const QByteArray utf8 = html.toUtf8();
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        htmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8",
                       // The importers have limited the nesting already; a long text is no fault.
                       HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_NODEFDTD | XML_PARSE_HUGE),
        xmlFreeDoc);
    xmlNode *root = document ? xmlDocGetRootElement(document.get()) : nullptr;
    if (!root)
        return html;
    // The text before the first is in no language, so the first text is marked whatever its.
    Marker(QStringLiteral("\n")).mark(reinterpret_cast<xmlNode *>(document.get()), defaultLanguage);
    xmlChar *bytes = nullptr;
    int size = 0;
    htmlDocDumpMemoryFormat(document.get(), &bytes, &size, 0);
    if (!bytes)
        return html;
    QString result = QString::fromUtf8(reinterpret_cast<const char *>(bytes), size);
    xmlFree(bytes);
    // The line break written after the page would end its text in a space.
    while (result.endsWith(QLatin1Char('\n')))
        result.chop(1);
    return result;
}

// Fragments before the first mark are skipped; after one, its language holds for every later
// fragment, across paragraphs, until the next mark. Changes are gathered first and applied
// afterwards, so no format is rewritten while the fragments are being walked.
void apply(QTextDocument &document)
{
    struct Change
    {
        int start;
        int end;
        QTextCharFormat format;
    };
    QList<Change> changes;
    QString language;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            QStringList names = format.anchorNames();
            const qsizetype before = names.size();
            for (const QString &name : format.anchorNames()) {
                if (name.startsWith(AnchorPrefix)) {
                    // A malformed tag gives an empty language, which clears the property on the
                    // text that follows.
                    language = TextLanguage::checked(name.mid(AnchorPrefix.size()));
                    names.removeAll(name);
                }
            }
            const bool marked = names.size() != before;
            if (!marked && language.isEmpty())
                continue;
            if (marked) {
                format.setAnchorNames(names);
                // With no names and no link left, the text stops being an anchor.
                if (names.isEmpty() && format.anchorHref().isEmpty())
                    format.setAnchor(false);
            }
            TextLanguage::set(format, language);
            changes.append({fragment.position(), fragment.position() + fragment.length(), format});
        }
    }
    if (changes.isEmpty())
        return;
    // Saved and restored so that applying the marks does not make a freshly read document look
    // edited.
    const bool modified = document.isModified();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const Change &change : std::as_const(changes)) {
        cursor.setPosition(change.start);
        cursor.setPosition(change.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(change.format);
    }
    cursor.endEditBlock();
    // Part of reading the file in, not an edit to undo.
    document.clearUndoRedoStacks();
    document.setModified(modified);
}

} // namespace LanguageMarkup
