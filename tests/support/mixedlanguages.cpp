/*
 * Holds one sentence each in English, German, French and Italian, and builds plain-text or HTML
 * documents from any list of paragraphs.
 */
#include "mixedlanguages.h"

namespace MixedLanguages {

const QString English = QStringLiteral("The old lighthouse keeper climbed the stairs every evening to light the lamp for the ships.");
const QString German = QStringLiteral("Der alte Leuchtturmwärter stieg jeden Abend die Treppe hinauf, um die Lampe für die Schiffe anzuzünden.");
const QString French = QStringLiteral("Le vieux gardien du phare montait l'escalier chaque soir pour allumer la lampe des navires.");
const QString Italian = QStringLiteral("Il vecchio guardiano del faro saliva le scale ogni sera per accendere la lampada delle navi.");

QString plainText(const QStringList &paragraphs)
{
    // The paragraphs are joined with '\n', so no newline follows the last one, and an empty list
    // gives an empty string.
    return paragraphs.join(QLatin1Char('\n'));
}

QString html(const QStringList &paragraphs, const QStringList &languages)
{
    QString page = QStringLiteral("<html lang=\"en\"><body>");
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        // value(i) returns an empty string past the end of languages, so with a shorter list the
        // remaining paragraphs get a bare <p> and keep the page's lang="en".
        const QString language = languages.value(i);
        page += (language.isEmpty() ? QStringLiteral("<p>") : QStringLiteral("<p lang=\"%1\">").arg(language))
                + paragraphs.at(i).toHtmlEscaped() + QStringLiteral("</p>");
    }
    return page + QStringLiteral("</body></html>");
}

} // namespace MixedLanguages
