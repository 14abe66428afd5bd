#include "spokentexthighlighter.h"

#include "extraselections.h"
#include "readingsession.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QtMath>

namespace {

// How far the italics lean: the sideways shift per pixel above the baseline, as in the
// slanted faces font engines make for fonts that have no italic of their own.
constexpr qreal Slant = 0.2;

// Underline, overline and strike-out, level under and over slanted letters, placed as Qt
// places them for upright ones.
void paintDecorations(QPainter *painter, const QGlyphRun &run)
{
    if (!run.underline() && !run.overline() && !run.strikeOut())
        return;
    const QRawFont font = run.rawFont();
    const QPointF first = run.positions().constFirst();
    const QPointF last = run.positions().constLast();
    const qreal right = last.x() + font.advancesForGlyphIndexes({run.glyphIndexes().constLast()}).constFirst().x();
    const QLineF baseline(first.x(), first.y(), right, first.y());
    QPen pen = painter->pen();
    pen.setWidthF(font.lineThickness());
    pen.setCapStyle(Qt::FlatCap);
    painter->save();
    painter->setPen(pen);
    if (run.underline())
        painter->drawLine(baseline.translated(0, font.underlinePosition()));
    if (run.overline())
        painter->drawLine(baseline.translated(0, -font.ascent()));
    if (run.strikeOut())
        painter->drawLine(baseline.translated(0, -font.ascent() / 3));
    painter->restore();
}

// The parts of the links' selections (which colour the document's links, see DocumentLinks)
// that lie in `range`.
QList<QTextEdit::ExtraSelection> linksIn(const QTextEdit *textEdit, const QTextCursor &range)
{
    QList<QTextEdit::ExtraSelection> links;
    for (QTextEdit::ExtraSelection link : ExtraSelections::of(textEdit, ExtraSelections::Links)) {
        const int start = qMax(link.cursor.selectionStart(), range.selectionStart());
        const int end = qMin(link.cursor.selectionEnd(), range.selectionEnd());
        if (start >= end)
            continue;
        link.cursor.setPosition(start);
        link.cursor.setPosition(end, QTextCursor::KeepAnchor);
        links.append(link);
    }
    return links;
}

// Draws a block's text slanted, over the place where the text area drew it upright and
// clear: in the text's own colour (a link's as the links' selections show it), or the
// selection's where the text cursor's selection covers it.
class SlantedBlockPainter
{
public:
    SlantedBlockPainter(QPainter *painter, const QTextEdit *textEdit, const QTextBlock &block, QPointF origin,
                        const QList<QTextEdit::ExtraSelection> &links);

    // Paints the text between two positions in the block.
    void paint(int from, int to);

private:
    void paintPiece(const QTextLine &line, int from, int to, const QBrush &text);
    void paintRun(const QTextLine &line, int from, int to, const QBrush &text);
    QBrush textBrush(const QTextFragment &fragment) const;

    QPainter *m_painter;
    QTextBlock m_block;
    const QList<QTextEdit::ExtraSelection> &m_links;
    QPointF m_origin;
    int m_selectedFrom;
    int m_selectedTo;
    QBrush m_text;
    QBrush m_highlight;
    QBrush m_highlightedText;
};

SlantedBlockPainter::SlantedBlockPainter(QPainter *painter, const QTextEdit *textEdit, const QTextBlock &block,
                                         QPointF origin, const QList<QTextEdit::ExtraSelection> &links)
    : m_painter(painter)
    , m_block(block)
    , m_links(links)
    , m_origin(origin)
    , m_selectedFrom(textEdit->textCursor().selectionStart() - block.position())
    , m_selectedTo(textEdit->textCursor().selectionEnd() - block.position())
{
    // The text area draws with its viewport's colours, which an application style sheet
    // sets apart from its own.
    const QPalette palette = textEdit->viewport()->palette();
    m_text = palette.text();
    // The colours the text area paints its selection in.
    const QPalette::ColorGroup group = textEdit->hasFocus() ? QPalette::Active : QPalette::Inactive;
    m_highlight = palette.brush(group, QPalette::Highlight);
    m_highlightedText = palette.brush(group, QPalette::HighlightedText);
}

void SlantedBlockPainter::paint(int from, int to)
{
    const QTextLayout *layout = m_block.layout();
    for (int index = 0; index < layout->lineCount(); ++index) {
        const QTextLine line = layout->lineAt(index);
        const int lineFrom = qMax(from, line.textStart());
        const int lineTo = qMin(to, line.textStart() + line.textLength());
        for (auto it = m_block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int fragmentStart = fragment.position() - m_block.position();
            paintPiece(line, qMax(lineFrom, fragmentStart), qMin(lineTo, fragmentStart + fragment.length()),
                       textBrush(fragment));
        }
    }
}

// A link's selection covers whole fragments.
QBrush SlantedBlockPainter::textBrush(const QTextFragment &fragment) const
{
    for (const QTextEdit::ExtraSelection &link : m_links) {
        if (link.cursor.selectionStart() <= fragment.position() && fragment.position() < link.cursor.selectionEnd())
            return link.format.foreground();
    }
    const QBrush own = fragment.charFormat().foreground();
    return own.style() == Qt::NoBrush ? m_text : own;
}

// A piece of one line in one format.
void SlantedBlockPainter::paintPiece(const QTextLine &line, int from, int to, const QBrush &text)
{
    if (from >= to)
        return;
    const int selectedFrom = qBound(from, m_selectedFrom, to);
    const int selectedTo = qBound(selectedFrom, m_selectedTo, to);
    paintRun(line, from, selectedFrom, text);
    if (selectedFrom < selectedTo) {
        // The text area drew the selected letters upright, on the selection's colour.
        const qreal left = line.cursorToX(selectedFrom);
        const qreal right = line.cursorToX(selectedTo);
        const QRectF box(qFloor(m_origin.x() + qMin(left, right)), qFloor(m_origin.y() + line.y()),
                         qAbs(right - left), line.height());
        m_painter->fillRect(box, m_highlight);
        paintRun(line, selectedFrom, selectedTo, m_highlightedText);
    }
    paintRun(line, selectedTo, to, text);
}

// The glyphs keep their places on the line; only their shapes lean, about the baseline.
void SlantedBlockPainter::paintRun(const QTextLine &line, int from, int to, const QBrush &text)
{
    if (from >= to)
        return;
    m_painter->setPen(QPen(text, 0));
    for (QGlyphRun run : line.glyphRuns(from, to - from)) {
        if (run.isEmpty())
            continue;
        m_painter->save();
        m_painter->translate(m_origin);
        paintDecorations(m_painter, run);
        // Qt would draw the lines in the wrong place under a slanted painter.
        run.setFlags(run.flags() & ~(QGlyphRun::Underline | QGlyphRun::Overline | QGlyphRun::StrikeOut));
        const qreal baseline = run.positions().constFirst().y();
        m_painter->translate(0, baseline);
        m_painter->shear(-Slant, 0);
        m_painter->translate(0, -baseline);
        m_painter->drawGlyphRun(QPointF(), run);
        m_painter->restore();
    }
}

} // namespace

SpokenTextHighlighter::SpokenTextHighlighter(QTextEdit *textEdit)
    : QObject(textEdit)
    , m_textEdit(textEdit)
    , m_sentence(textEdit->document())
{
    textEdit->viewport()->installEventFilter(this);
}

void SpokenTextHighlighter::follow(ReadingSession *session)
{
    connect(session, &ReadingSession::readingStarted, this, [this, session] { m_following = !session->isReadingAside(); });
    connect(session, &ReadingSession::wordSpoken, this, [this](int position, int length) {
        if (m_following)
            showWord(position, length);
    });
    connect(session, &ReadingSession::sentenceSpoken, this, [this](int position, int length) {
        if (m_following)
            showSentence(position, length);
    });
    // Stopped, the caret stays at the word it stopped on; read to the end, the text is
    // ready to be read again from its start.
    connect(session, &ReadingSession::readingEnded, this, [this](bool stopped) {
        if (m_following && stopped)
            stopSpeech();
        else if (m_following)
            endSpeech();
    });
}

int SpokenTextHighlighter::sentenceStart() const
{
    return m_sentence.selectionStart();
}

int SpokenTextHighlighter::sentenceLength() const
{
    return m_sentence.selectionEnd() - m_sentence.selectionStart();
}

QTextCursor SpokenTextHighlighter::italicText() const
{
    return m_italic ? m_sentence : QTextCursor(m_textEdit->document());
}

void SpokenTextHighlighter::showWord(int position, int length)
{
    // A text found while it is read stays in view until the Find bar closes; the text
    // area would scroll to the new selection.
    if (ExtraSelections::has(m_textEdit, ExtraSelections::FoundText)) {
        const int left = m_textEdit->horizontalScrollBar()->value();
        const int top = m_textEdit->verticalScrollBar()->value();
        m_textEdit->setTextCursor(range(position, length));
        m_textEdit->horizontalScrollBar()->setValue(left);
        m_textEdit->verticalScrollBar()->setValue(top);
        return;
    }
    m_textEdit->setTextCursor(range(position, length));
    keepWordInMiddleThird();
}

// Reading along needs the lines before and after the spoken one: the view scrolls it to
// the middle when it leaves the middle third, and stays still while it is there.
void SpokenTextHighlighter::keepWordInMiddleThird()
{
    const QRect word = m_textEdit->cursorRect();
    const int height = m_textEdit->viewport()->height();
    if (word.top() >= height / 3 && word.bottom() <= height * 2 / 3)
        return;
    QScrollBar *scrollBar = m_textEdit->verticalScrollBar();
    scrollBar->setValue(scrollBar->value() + word.center().y() - height / 2);
}

void SpokenTextHighlighter::showSentence(int position, int length)
{
    setItalic(false);
    if (length > 0) {
        m_sentence = range(position, length);
        setItalic(true);
    }
}

void SpokenTextHighlighter::endSpeech()
{
    setItalic(false);
    m_textEdit->setTextCursor(QTextCursor(m_textEdit->document()));
}

void SpokenTextHighlighter::stopSpeech()
{
    setItalic(false);
    QTextCursor caret = m_textEdit->textCursor();
    caret.setPosition(caret.selectionStart());
    m_textEdit->setTextCursor(caret);
}

void SpokenTextHighlighter::followDocument()
{
    setItalic(false);
    m_sentence = QTextCursor(m_textEdit->document());
}

// Positions outside the text (it may have changed since it was given to the voice) are
// brought to its nearest end.
QTextCursor SpokenTextHighlighter::range(int position, int length) const
{
    const int last = m_textEdit->document()->characterCount() - 1;
    const int start = qBound(0, position, last);
    const int end = int(qBound(qint64(start), qint64(position) + length, qint64(last)));
    QTextCursor cursor(m_textEdit->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return cursor;
}

void SpokenTextHighlighter::setItalic(bool italic)
{
    if (m_italic == italic)
        return;
    m_italic = italic;
    QList<QTextEdit::ExtraSelection> selections;
    if (italic) {
        // The text area draws the sentence's letters clear; paintItalics() draws them slanted.
        QTextEdit::ExtraSelection sentence{m_sentence, QTextCharFormat()};
        sentence.format.setForeground(Qt::transparent);
        selections.append(sentence);
        // A link's selection has drawn its letters in the links' colour already, which a
        // clear one cannot take back: the text area's background goes over them.
        m_sentenceLinks = linksIn(m_textEdit, m_sentence);
        for (QTextEdit::ExtraSelection link : m_sentenceLinks) {
            link.format = sentence.format;
            link.format.setBackground(m_textEdit->viewport()->palette().base());
            selections.append(link);
        }
    }
    // The text area repaints the whole lines of a selection that comes or goes, which
    // takes in the slanted letters leaning out of it.
    ExtraSelections::replace(m_textEdit, ExtraSelections::SpokenSentence, selections);
}

// Where the document's top left corner lies in the viewport.
QPointF SpokenTextHighlighter::documentOrigin() const
{
    return QPointF(-m_textEdit->horizontalScrollBar()->value(), -m_textEdit->verticalScrollBar()->value());
}

bool SpokenTextHighlighter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint || m_painting || !italicText().hasSelection())
        return QObject::eventFilter(watched, event);
    // The text area paints first; the italics go on top.
    {
        const QScopedValueRollback<bool> painting(m_painting, true);
        QCoreApplication::sendEvent(watched, event);
    }
    paintItalics(static_cast<QPaintEvent *>(event));
    return true;
}

void SpokenTextHighlighter::paintItalics(const QPaintEvent *event)
{
    QPainter painter(m_textEdit->viewport());
    const QTextDocument *document = m_textEdit->document();
    const int start = m_sentence.selectionStart();
    const int end = m_sentence.selectionEnd();
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        const QRectF bounds = document->documentLayout()->blockBoundingRect(block).translated(documentOrigin());
        if (bounds.top() > event->rect().bottom())
            break;
        if (bounds.bottom() < event->rect().top())
            continue;
        SlantedBlockPainter slanted(&painter, m_textEdit, block, bounds.topLeft(), m_sentenceLinks);
        slanted.paint(start - block.position(), end - block.position());
    }
}
