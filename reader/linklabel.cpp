#include "linklabel.h"

#include <QEvent>

LinkLabel::LinkLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::RichText);
}

void LinkLabel::showLink(const QString &href, const QString &text, const QString &after)
{
    // The colour a style sheet gives comes with the polish.
    ensurePolished();
    m_href = href;
    m_linkText = text;
    m_after = after;
    m_html = linkHtml();
    setText(m_html);
}

QString LinkLabel::linkHtml() const
{
    return QStringLiteral("<a href=\"%1\" style=\"color: %2\">%3</a>%4")
        .arg(m_href.toHtmlEscaped(), palette().color(QPalette::WindowText).name(), m_linkText.toHtmlEscaped(), m_after.toHtmlEscaped());
}

// A style sheet set or changed later repolishes the label, which comes as a palette change;
// the link is shown again in the new colour unless other text has taken its place.
void LinkLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !m_html.isEmpty() && text() == m_html)
        showLink(m_href, m_linkText, m_after);
}
