#include "pronunciationentry.h"

#include "phoneticnotation.h"

namespace {

bool hasLineOrTab(const QString &text)
{
    return text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

QRegularExpression PronunciationEntry::expression() const
{
    QString body = isRegex ? pattern : QRegularExpression::escape(pattern);
    // Lookarounds rather than \b: a pattern may begin or end with a character that is
    // not part of a word ("C++", "Dr.").
    if (wholeWord)
        body = QStringLiteral("(?<!\\w)(?:%1)(?!\\w)").arg(body);
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(body, options);
}

QString PronunciationEntry::problem() const
{
    if (pattern.isEmpty())
        return QStringLiteral("The word or expression is empty.");
    // Kept in config.dat and the list file, which trim what a line begins with.
    if (pattern.front().isSpace() || pattern.back().isSpace())
        return QStringLiteral("The word or expression cannot begin or end with a space.");
    if (hasLineOrTab(pattern) || hasLineOrTab(spokenAs))
        return QStringLiteral("Tabs and line breaks cannot be part of an entry.");
    if (isRegex) {
        const QRegularExpression expression(pattern);
        if (!expression.isValid())
            return QStringLiteral("\"%1\" is not a valid regular expression: %2 at character %3.")
                .arg(pattern, expression.errorString())
                .arg(expression.patternErrorOffset() + 1);
    }
    if (isPhonemes) {
        QString unmapped;
        if (!PhoneticNotation::espeakFromIpa(spokenAs, &unmapped))
            return unmapped + QLatin1Char('.');
    }
    return QString();
}
