#include "plaintextrange.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

// Appends characters start..end of `block`'s own text, from its fragments. (A cursor's
// selection would lay the document out up to the cursor, seconds for a book just
// edited, and one from one table cell into another selects whole cells.)
void appendBlockText(QString &text, const QTextBlock &block, int start, int end)
{
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int from = qMax(start, fragment.position());
        const int to = qMin(end, fragment.position() + fragment.length());
        if (from < to)
            text += QStringView(fragment.text()).mid(from - fragment.position(), to - from);
    }
}

} // namespace

QString plainTextRange(const QTextDocument &document, int start, int end)
{
    QString text;
    text.reserve(qMax(0, end - start));
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end; block = block.next()) {
        const int separator = block.position() + block.length() - 1;
        appendBlockText(text, block, start, qMin(end, separator));
        if (separator >= start && separator < end)
            text += document.characterAt(separator);
    }
    // The separators of blocks and frames, as toPlainText() turns them.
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
