/*
 * Finds the line breaks where a document's structure ends a sentence, then adapts a plain text so
 * a voice hears them. in() and of() pick the breaks, unheard() keeps those a single newline would
 * hide, and heard() doubles those. heardPosition() maps positions in the old text to the doubled
 * one, and it relies on the lists staying ascending.
 */
#include "sentencebreaks.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <algorithm>

QList<int> SentenceBreaks::in(const QTextDocument &document, int start, int end)
{
    QList<int> breaks;
    // The last separator closes the document itself, so it is never reported.
    const int last = document.characterCount() - 1;
    QTextBlock block = document.findBlock(start);
    bool structure = block.isValid() && isStructure(block);
    for (; block.isValid() && block.position() < end; block = block.next()) {
        const QTextBlock next = block.next();
        const bool nextStructure = next.isValid() && isStructure(next);
        const int separator = block.position() + block.length() - 1;
        // A separator counts when the block it ends or the block it starts is structure. For
        // example, a heading "Title" at 0 puts a break at 5, even before a plain line.
        if ((structure || nextStructure) && separator >= start && separator < qMin(end, last))
            breaks.append(separator);
        structure = nextStructure;
    }
    return breaks;
}

QList<int> SentenceBreaks::of(const QTextDocument &document)
{
    return in(document, 0, document.characterCount() - 1);
}

// Markup gives its paragraphs margins; the lines of a plain text have none.
bool SentenceBreaks::isStructure(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    return format.headingLevel() > 0 || block.textList() || format.topMargin() > 0 || format.bottomMargin() > 0
           || format.pageBreakPolicy() != QTextFormat::PageBreak_Auto
           || qobject_cast<QTextTable *>(block.document()->frameAt(block.position()));
}

QList<int> SentenceBreaks::unheard(const QString &text, const QList<int> &breaks)
{
    const auto isBreak = [&text](qsizetype at) { return at >= 0 && at < text.size() && text.at(at) == QLatin1Char('\n'); };
    QList<int> alone;
    for (int at : breaks) {
        // For example, "a\nb" keeps 1, while in "a\n\nb" neither 1 nor 2 is kept, as the blank
        // line is already heard. isBreak takes positions off the text as no break.
        if (isBreak(at) && !isBreak(at - 1) && !isBreak(at + 1))
            alone.append(at);
    }
    return alone;
}

QString SentenceBreaks::heard(const QString &text, const QList<int> &unheard)
{
    QString heard;
    heard.reserve(text.size() + unheard.size());
    qsizetype done = 0;
    for (int at : unheard) {
        heard += QStringView(text).mid(done, at + 1 - done);
        heard += QLatin1Char('\n');
        done = at + 1;
    }
    heard += QStringView(text).mid(done);
    return heard;
}

int SentenceBreaks::heardPosition(int position, const QList<int> &unheard)
{
    // Adds the breaks inserted before `position`: with unheard {1, 5}, position 5 becomes 6, as
    // its own added break follows it.
    return position + int(std::lower_bound(unheard.cbegin(), unheard.cend(), position) - unheard.cbegin());
}
