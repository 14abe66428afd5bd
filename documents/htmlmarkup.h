#pragma once

#include <QByteArray>
#include <QString>

// Small steps shared by the importers that hand their text on as HTML.
namespace HtmlMarkup {

// The HTML text of `bytes`: in the encoding its <meta> names, else as detected in plain text.
QString decode(const QByteArray &bytes);

// What lies between <body> and </body>, or the whole text when there is no body.
QString body(const QString &html);

// The text of the <title> element, or an empty string.
QString title(const QString &html);

// The language the page says it is in (lang or xml:lang on <html> or <body>), or an empty string.
QString language(const QString &html);

// `body` in a block whose text is in `language`; as it is for no language.
QString inLanguage(const QString &body, const QString &language);

// The text of a piece of HTML, its markup read by a sealed document.
QString plainText(const QString &html);

// The page without its pictures, scripts and embedded objects: the reader reads text, and a
// picture's name would either be read out or fetched from wherever it points.
QString withoutPictures(const QString &html);

} // namespace HtmlMarkup
