#pragma once

#include <QString>
#include <QStringList>

// One paragraph in each of a few languages, each long enough to tell its language by,
// for the tests of reading every language with its own voice.
namespace MixedLanguages {

extern const QString English;
extern const QString German;
extern const QString French;
extern const QString Italian;

// The paragraphs as plain text, a line each.
QString plainText(const QStringList &paragraphs);
// The paragraphs as an HTML page in English, each in a <p> marked with `languages`' tag
// of the same index (empty: none).
QString html(const QStringList &paragraphs, const QStringList &languages);

} // namespace MixedLanguages
