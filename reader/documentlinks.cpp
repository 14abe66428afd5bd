#include "documentlinks.h"

#include "contrast.h"
#include "extraselections.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

namespace {

// Whether a piece of text is a link whose colour is the one HTML gives links by default.
bool isPlainLink(const QTextCharFormat &format)
{
    if (!format.isAnchor() || format.anchorHref().isEmpty())
        return false;
    const QBrush foreground = format.foreground();
    return foreground.style() == Qt::NoBrush || foreground.color() == QGuiApplication::palette().color(QPalette::Link);
}

} // namespace

DocumentLinks::DocumentLinks(QTextEdit *textEdit)
    : QObject(textEdit)
    , m_textEdit(textEdit)
{
    // The text area paints with its viewport's colours, which a style sheet sets.
    textEdit->viewport()->installEventFilter(this);
    followDocument();
}

QColor DocumentLinks::colour() const
{
    const QPalette palette = m_textEdit->viewport()->palette();
    return Contrast::readableAccent(palette.color(QPalette::Base), palette.color(QPalette::Link));
}

void DocumentLinks::followDocument()
{
    if (m_document)
        m_document->disconnect(this);
    m_document = m_textEdit->document();
    // A paste or a document brings links; a typed letter does not.
    connect(m_document, &QTextDocument::contentsChange, this, [this](int, int, int added) {
        if (added > 1)
            scheduleShowing();
    });
    show();
}

bool DocumentLinks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange || event->type() == QEvent::Polish)
        scheduleShowing();
    return QObject::eventFilter(watched, event);
}

// Once for the changes that come together.
void DocumentLinks::scheduleShowing()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        show();
    });
}

void DocumentLinks::show()
{
    QTextDocument *document = m_textEdit->document();
    QList<QTextEdit::ExtraSelection> links;
    QTextCharFormat format;
    format.setForeground(colour());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!isPlainLink(fragment.charFormat()))
                continue;
            QTextCursor link(document);
            link.setPosition(fragment.position());
            link.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            links.append({link, format});
        }
    }
    ExtraSelections::replace(m_textEdit, ExtraSelections::Links, links);
}
