/*
 * Keeps a language tag in a character format's user property, and normalizes tags for comparison
 * and display.
 */
#include "textlanguage.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTextCharFormat>

namespace TextLanguage {

QString of(const QTextCharFormat &format)
{
    return format.stringProperty(Property);
}

void set(QTextCharFormat &format, const QString &language)
{
    if (language.isEmpty())
        format.clearProperty(Property);
    else
        format.setProperty(Property, language);
}

QString checked(const QString &tag)
{
    // "en-GB" passes; "en GB", "en_GB" and an empty string give an empty result.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z]{1,8}(-[A-Za-z0-9]{1,8})*$"));
    return form.match(tag).hasMatch() ? tag : QString();
}

QString primary(const QString &tag)
{
    // Both separators are accepted: "pt_BR" and "pt-BR" both give "pt".
    const QString language = tag.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
    if (language == QLatin1String("iw"))
        return QStringLiteral("he");
    if (language == QLatin1String("in"))
        return QStringLiteral("id");
    if (language == QLatin1String("ji"))
        return QStringLiteral("yi");
    return language;
}

QString name(const QString &tag)
{
    const QLocale::Language language = QLocale::codeToLanguage(primary(tag));
    return language == QLocale::AnyLanguage ? tag : QLocale::languageToString(language);
}

} // namespace TextLanguage
