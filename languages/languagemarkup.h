#pragma once

#include <QString>

class QTextDocument;

// The languages an HTML text names (lang and xml:lang on any element) carried into a
// text document, whose HTML reader drops them: each is marked by an empty named anchor
// before the first text in it, and moved from the anchors onto the text's character
// formats (TextLanguage) once the document has read the HTML.
namespace LanguageMarkup {

// The HTML with the marks; as it is when it names no language and `defaultLanguage`
// (the language of the text where nothing in it says) is empty.
QString marked(const QString &html, const QString &defaultLanguage = QString());
// Moves the marked languages onto the text they belong to, and takes the marks away.
void apply(QTextDocument &document);

} // namespace LanguageMarkup
