#include "plaintextrange.h"

#include <QTextCursor>
#include <QTextDocument>

QString plainTextRange(const QTextDocument &document, int start, int end)
{
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    // The separators a selection keeps, as toPlainText() turns them.
    for (QChar &character : text) {
        switch (character.unicode()) {
        case 0xfdd0: // the start of a frame
        case 0xfdd1: // the end of a frame
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            character = QLatin1Char('\n');
            break;
        case QChar::Nbsp:
            character = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    return text;
}
