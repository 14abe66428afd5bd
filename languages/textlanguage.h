#pragma once

#include <QString>
#include <QTextFormat>

class QTextCharFormat;

// The language of a run of a document's text, kept in its character format, so that an
// edit keeps it with the text it belongs to.
namespace TextLanguage {

// A BCP 47 tag ("de", "en-GB"); absent where the text does not say. UserProperty + 1 is
// the extra selections' owner.
constexpr int Property = QTextFormat::UserProperty + 2;

QString of(const QTextCharFormat &format);
// An empty tag clears it.
void set(QTextCharFormat &format, const QString &language);

// `tag` when it has the form of a language tag (letters, digits and hyphens), else an
// empty string: a tag goes into markup, and one from a file must not change it.
QString checked(const QString &tag);

// The language subtag of a tag, in lower case: "en-GB" -> "en"; the retired codes some
// detectors still give are read as today's ("iw" -> "he").
QString primary(const QString &tag);
// The language's name in English ("German"), or the tag when Qt knows no name for it.
QString name(const QString &tag);

} // namespace TextLanguage
