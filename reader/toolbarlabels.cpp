#include "toolbarlabels.h"

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The labels of the shipped toolbar.htm.
const char *const Labels[] = {
    QT_TRANSLATE_NOOP("ToolbarLabels", "Speak"),
    QT_TRANSLATE_NOOP("ToolbarLabels", "Pause"),
    QT_TRANSLATE_NOOP("ToolbarLabels", "Stop"),
    QT_TRANSLATE_NOOP("ToolbarLabels", "Rewind"),
    QT_TRANSLATE_NOOP("ToolbarLabels", "Back"),
    QT_TRANSLATE_NOOP("ToolbarLabels", "Skip"),
    QT_TRANSLATE_NOOP("ToolbarLabels", "Save MP3"),
    QT_TRANSLATE_NOOP("ToolbarLabels", "Options"),
    QT_TRANSLATE_NOOP("ToolbarLabels", "Help"),
    QT_TRANSLATE_NOOP("ToolbarLabels", "Exit"),
};

bool isCommandLink(const QTextCharFormat &format)
{
    return format.isAnchor() && format.anchorHref().endsWith(QLatin1String(".cmd"));
}

// The translation of `text` when it is a shipped label; an empty string when it is not.
QString translated(const QString &text)
{
    for (const char *label : Labels) {
        if (text == QLatin1String(label))
            return QCoreApplication::translate("ToolbarLabels", label);
    }
    return QString();
}

// The label in a piece of a link: its text without the line break after the picture.
QString labelOf(const QString &text)
{
    QString label = text;
    label.remove(QChar::LineSeparator);
    return label.trimmed();
}

} // namespace

void ToolbarLabels::translate(QTextDocument *page)
{
    // The pieces to replace are found first: replacing splits and merges fragments.
    QList<QPair<QTextCursor, QString>> replacements;
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!isCommandLink(fragment.charFormat()))
                continue;
            const QString label = labelOf(fragment.text());
            const QString translation = translated(label);
            if (translation.isEmpty() || translation == label)
                continue;
            QTextCursor cursor(page);
            cursor.setPosition(fragment.position() + int(fragment.text().indexOf(label)));
            cursor.setPosition(cursor.position() + int(label.size()), QTextCursor::KeepAnchor);
            replacements.append({cursor, translation});
        }
    }
    for (auto &[cursor, translation] : replacements)
        cursor.insertText(translation, cursor.charFormat());
}
