/*
 * Builds HTML as a stack of string frames. open() pushes a frame, text and line breaks append to
 * the innermost one, and each close pops that frame and appends it, wrapped in tags, to the frame
 * below. The bottom frame is never popped, so html() joins whatever frames remain, and any left
 * open are joined unwrapped. The first heading's plain text is kept for titling.
 */
#include "richtextwriter.h"

#include "htmlmarkup.h"
#include "markupnesting.h"
#include "textlanguage.h"

namespace {

QString emphasisTags(RichTextWriter::Emphasis emphasis, bool closing)
{
    QString tags;
    if (emphasis.bold)
        tags += closing ? QStringLiteral("</b>") : QStringLiteral("<b>");
    // Italic nests inside bold: opening gives "<b><i>" and closing gives "</i></b>", so the tags
    // pair up.
    if (emphasis.italic)
        tags = closing ? QStringLiteral("</i>") + tags : tags + QStringLiteral("<i>");
    return tags;
}

} // namespace

void RichTextWriter::open()
{
    // Each frame's content is copied into the one around it when it closes: frames nested
    // without end would take time in the square of their depth.
    if (m_frames.size() > MarkupNesting::Limit)
        throw NestedTooDeeply();
    m_frames.append(QString());
}

void RichTextWriter::text(const QString &text)
{
    // Escaped once here, because closeWith wraps content as it stands.
    m_frames.last() += text.toHtmlEscaped();
}

void RichTextWriter::lineBreak()
{
    m_frames.last() += QStringLiteral("<br/>");
}

namespace {

QString languageAttribute(const QString &language)
{
    const QString tag = TextLanguage::checked(language);
    return tag.isEmpty() ? QString() : QStringLiteral(" lang=\"%1\"").arg(tag);
}

} // namespace

void RichTextWriter::closeParagraph(int level, Emphasis emphasis, const QString &language)
{
    if (level > 0) {
        // Levels outside 1..6 are clamped, so 9 becomes h6 and 0 never reaches here.
        const QString tag = QStringLiteral("h%1").arg(qBound(1, level, 6));
        if (m_firstHeading.isEmpty())
            m_firstHeading = HtmlMarkup::plainText(m_frames.last()).simplified();
        closeWith(QLatin1Char('<') + tag + languageAttribute(language) + QLatin1Char('>') + emphasisTags(emphasis, false),
                  emphasisTags(emphasis, true) + QStringLiteral("</") + tag + QStringLiteral(">\n"));
    } else {
        closeWith(QStringLiteral("<p%1>").arg(languageAttribute(language)) + emphasisTags(emphasis, false),
                  emphasisTags(emphasis, true) + QStringLiteral("</p>\n"));
    }
}

void RichTextWriter::closeRun(Emphasis emphasis, const QString &language)
{
    // When the language tag does not check out, no span is written, only the emphasis tags, which
    // may be none.
    if (TextLanguage::checked(language).isEmpty())
        closeWith(emphasisTags(emphasis, false), emphasisTags(emphasis, true));
    else
        closeWith(QStringLiteral("<span%1>").arg(languageAttribute(language)) + emphasisTags(emphasis, false),
                  emphasisTags(emphasis, true) + QStringLiteral("</span>"));
}

QString RichTextWriter::html() const
{
    return m_frames.join(QString());
}

QString RichTextWriter::firstHeading() const
{
    return m_firstHeading;
}

void RichTextWriter::closeWith(const QString &before, const QString &after)
{
    // The bottom frame holds the finished HTML, so a close without a matching open leaves it in
    // place.
    if (m_frames.size() < 2)
        return;
    const QString content = m_frames.takeLast();
    m_frames.last() += before + content + after;
}
