#include "spokentexthighlighter.h"
#include "testenvironment.h"

#include <QAbstractTextDocumentLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <memory>

namespace {

const QString Text = QStringLiteral("The first sentence. The second one!\nA third, on a line of its own.");

} // namespace

// The spoken word selected and the sentence in italics, painted over a text area whose
// document stays as it was.
class TestSpokenTextHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void wordIsSelected_data();
    void wordIsSelected();
    void sentenceIsItalic_data();
    void sentenceIsItalic();
    void nextSentenceTakesTheItalics();
    void endLeavesCaretAtStartAndNoItalics();
    void italicsArePaintedOverTheSentenceOnly();
    void italicsReplaceTheUprightLetters();
    void textKeepsItsOwnFormats();
    void newTextHasNoItalics();
    void spokenWordIsScrolledIntoView();
    void spokenLineStaysInTheMiddleThird();

private:
    // The text area as painted afresh, and as the screen shows it after the repaints so far.
    QImage rendering() const;
    QImage onScreen() const;
    QRect lineRect(int position) const;
    // The rows of the line holding `position`, or all rows but those.
    QImage lineOf(const QImage &image, int position) const;
    QImage outsideLineOf(const QImage &image, int position) const;

    std::unique_ptr<QTextEdit> m_textEdit;
    SpokenTextHighlighter *m_highlighter = nullptr;
};

void TestSpokenTextHighlighter::init()
{
    m_textEdit = std::make_unique<QTextEdit>();
    // Without focus there is no blinking caret in the renderings.
    m_textEdit->setFocusPolicy(Qt::NoFocus);
    m_textEdit->resize(400, 200);
    m_textEdit->setPlainText(Text);
    m_highlighter = new SpokenTextHighlighter(m_textEdit.get());
    m_textEdit->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_textEdit.get()));
}

void TestSpokenTextHighlighter::cleanup()
{
    m_textEdit.reset();
}

QImage TestSpokenTextHighlighter::rendering() const
{
    return m_textEdit->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage TestSpokenTextHighlighter::onScreen() const
{
    const QWidget *viewport = m_textEdit->viewport();
    const QPoint at = viewport->mapTo(m_textEdit.get(), QPoint());
    return m_textEdit->screen()
        ->grabWindow(m_textEdit->winId(), at.x(), at.y(), viewport->width(), viewport->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Where the line holding `position` is in the viewport.
QRect TestSpokenTextHighlighter::lineRect(int position) const
{
    const QTextBlock block = m_textEdit->document()->findBlock(position);
    const QRectF blockRect = m_textEdit->document()->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    const QPoint scrolled(m_textEdit->horizontalScrollBar()->value(), m_textEdit->verticalScrollBar()->value());
    return line.rect().translated(blockRect.topLeft()).toAlignedRect().translated(-scrolled);
}

QImage TestSpokenTextHighlighter::lineOf(const QImage &image, int position) const
{
    const QRect line = lineRect(position);
    return image.copy(0, line.top(), image.width(), line.height());
}

QImage TestSpokenTextHighlighter::outsideLineOf(const QImage &image, int position) const
{
    const QRect line = lineRect(position);
    QImage outside = image.copy();
    for (int y = line.top(); y <= line.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb *>(outside.scanLine(y)), outside.width(), 0);
    return outside;
}

// Positions and lengths as the voice reports them, for a text that may have changed since.
void TestSpokenTextHighlighter::wordIsSelected_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("text");
    QTest::newRow("first word") << 0 << 3 << 0 << QStringLiteral("The");
    QTest::newRow("in the middle") << 4 << 5 << 4 << QStringLiteral("first");
    QTest::newRow("across a line break") << 31 << 6 << 31 << QStringLiteral("one!\u2029A");
    QTest::newRow("running past the end") << 58 << 100 << 58 << QStringLiteral("its own.");
    QTest::newRow("past the end") << 1000 << 4 << 66 << QString();
    QTest::newRow("before the start") << -3 << 6 << 0 << QStringLiteral("The");
}

void TestSpokenTextHighlighter::wordIsSelected()
{
    QFETCH(int, position);
    QFETCH(int, length);
    QFETCH(int, start);
    QFETCH(QString, text);
    m_highlighter->showWord(position, length);
    QCOMPARE(m_textEdit->textCursor().selectedText(), text);
    QCOMPARE(m_textEdit->textCursor().selectionStart(), start);
}

void TestSpokenTextHighlighter::sentenceIsItalic_data()
{
    wordIsSelected_data();
}

void TestSpokenTextHighlighter::sentenceIsItalic()
{
    QFETCH(int, position);
    QFETCH(int, length);
    QFETCH(int, start);
    QFETCH(QString, text);
    m_highlighter->showSentence(position, length);
    QCOMPARE(m_highlighter->italicText().selectedText(), text);
    QCOMPARE(m_highlighter->sentenceStart(), start);
    QCOMPARE(m_highlighter->sentenceLength(), text.size());
    QVERIFY(!m_textEdit->textCursor().hasSelection());
}

void TestSpokenTextHighlighter::nextSentenceTakesTheItalics()
{
    m_highlighter->showSentence(0, 19);
    m_highlighter->showSentence(20, 15);
    QCOMPARE(m_highlighter->italicText().selectedText(), QStringLiteral("The second one!"));

    // An empty sentence removes the italics and keeps the range they had.
    m_highlighter->showSentence(36, 0);
    QVERIFY(!m_highlighter->italicText().hasSelection());
    QCOMPARE(m_highlighter->sentenceStart(), 20);
    QCOMPARE(m_highlighter->sentenceLength(), 15);
}

void TestSpokenTextHighlighter::endLeavesCaretAtStartAndNoItalics()
{
    m_highlighter->showSentence(36, 30);
    m_highlighter->showWord(38, 5);
    m_highlighter->endSpeech();
    QCOMPARE(m_textEdit->textCursor().position(), 0);
    QVERIFY(!m_textEdit->textCursor().hasSelection());
    QVERIFY(!m_highlighter->italicText().hasSelection());
    QCOMPARE(m_highlighter->sentenceStart(), 36);
    QCOMPARE(m_highlighter->sentenceLength(), 30);
}

// What the user sees: the sentence's line drawn anew, every other line as it was, and
// nothing left behind on the screen as the word and the italics move on, or at the end.
void TestSpokenTextHighlighter::italicsArePaintedOverTheSentenceOnly()
{
    const QImage plain = rendering();
    QTRY_COMPARE(onScreen(), plain);

    m_highlighter->showSentence(20, 15);
    m_highlighter->showWord(24, 6);
    QTRY_COMPARE(onScreen(), rendering());
    const QImage second = onScreen();
    QVERIFY(lineOf(second, 20) != lineOf(plain, 20));
    QCOMPARE(outsideLineOf(second, 20), outsideLineOf(plain, 20));
    m_highlighter->showWord(31, 3);
    QTRY_COMPARE(onScreen(), rendering());

    m_highlighter->showSentence(36, 30);
    m_highlighter->showWord(38, 5);
    QTRY_COMPARE(onScreen(), rendering());
    const QImage third = onScreen();
    QVERIFY(lineOf(third, 36) != lineOf(plain, 36));
    QCOMPARE(outsideLineOf(third, 36), outsideLineOf(plain, 36));
    m_highlighter->showWord(45, 2);
    QTRY_COMPARE(onScreen(), rendering());

    m_highlighter->endSpeech();
    QTRY_COMPARE(onScreen(), plain);
}

// Slanted letters take the place of the upright ones rather than being drawn over them:
// much of the upright letters' ink is gone from where it was.
void TestSpokenTextHighlighter::italicsReplaceTheUprightLetters()
{
    const QImage upright = lineOf(rendering(), 0);
    m_highlighter->showSentence(0, 35);
    const QImage slanted = lineOf(rendering(), 0);
    int ink = 0;
    int kept = 0;
    for (int y = 0; y < upright.height(); ++y) {
        for (int x = 0; x < upright.width(); ++x) {
            if (qGray(upright.pixel(x, y)) < 128) {
                ++ink;
                kept += qGray(slanted.pixel(x, y)) < 128;
            }
        }
    }
    QVERIFY(ink > 0);
    QVERIFY2(kept < ink * 0.8, qPrintable(QStringLiteral("%1 of %2 upright pixels kept their ink").arg(kept).arg(ink)));
}

void TestSpokenTextHighlighter::textKeepsItsOwnFormats()
{
    m_textEdit->setHtml(QStringLiteral("<p>The <b>first</b> sentence <i>is</i> <u>here</u>. The "
                                       "<span style='color:red'>second</span> one <b><u>ends</u></b> it.</p>"));
    const QString pasted = m_textEdit->toHtml();
    m_highlighter->showSentence(0, 23);
    m_highlighter->showWord(4, 5);
    rendering();
    m_highlighter->showSentence(24, 22);
    m_highlighter->showWord(40, 4);
    rendering();
    m_highlighter->endSpeech();
    QCOMPARE(m_textEdit->toHtml(), pasted);
    QVERIFY(!m_textEdit->document()->isUndoAvailable());
    QVERIFY(!m_textEdit->document()->isModified());
}

// A text put in while a sentence is in italics (a new copy spoken) starts without them.
void TestSpokenTextHighlighter::newTextHasNoItalics()
{
    m_highlighter->showSentence(20, 15);
    m_textEdit->setPlainText(QStringLiteral("Another text, as long as the one before it was."));
    QVERIFY(!m_highlighter->italicText().hasSelection());
}

void TestSpokenTextHighlighter::spokenWordIsScrolledIntoView()
{
    QStringList lines;
    for (int line = 0; line < 300; ++line)
        lines << QStringLiteral("Line %1 of a text too long for its window.").arg(line);
    m_textEdit->setPlainText(lines.join(QLatin1Char('\n')));
    const int nearTheEnd = m_textEdit->document()->characterCount() - 20;
    for (const int position : {nearTheEnd, 0}) {
        m_highlighter->showSentence(position, 15);
        m_highlighter->showWord(position, 4);
        QVERIFY(m_textEdit->viewport()->rect().contains(m_textEdit->cursorRect()));
        // The italics land on the sentence's line wherever the text is scrolled to.
        const QImage italic = rendering();
        m_highlighter->showSentence(position, 0);
        const QImage upright = rendering();
        QVERIFY(lineOf(italic, position) != lineOf(upright, position));
        QCOMPARE(outsideLineOf(italic, position), outsideLineOf(upright, position));
    }
}

// Word by word through a long text: once the text can scroll, the spoken line sits in the
// middle third of the view, and the view does not move while it stays there.
void TestSpokenTextHighlighter::spokenLineStaysInTheMiddleThird()
{
    QStringList lines;
    for (int line = 0; line < 200; ++line)
        lines << QStringLiteral("Line %1 of a text too long for its window.").arg(line);
    m_textEdit->setPlainText(lines.join(QLatin1Char('\n')));
    const QTextDocument *document = m_textEdit->document();
    QScrollBar *scrollBar = m_textEdit->verticalScrollBar();
    const int height = m_textEdit->viewport()->height();
    int scrolls = 0;
    for (int line = 0; line < 200; ++line) {
        const int lineStart = document->findBlockByNumber(line).position();
        for (const int word : {0, 5, 8}) {
            const int before = scrollBar->value();
            m_highlighter->showWord(lineStart + word, 2);
            scrolls += scrollBar->value() != before;
            const QRect spoken = m_textEdit->cursorRect();
            if (scrollBar->value() > scrollBar->minimum() && scrollBar->value() < scrollBar->maximum()) {
                QVERIFY2(spoken.top() >= height / 3 && spoken.bottom() <= height * 2 / 3,
                         qPrintable(QStringLiteral("line %1 at %2..%3 of %4").arg(line).arg(spoken.top())
                                        .arg(spoken.bottom()).arg(height)));
            } else {
                QVERIFY(m_textEdit->viewport()->rect().contains(spoken));
            }
        }
    }
    // A jump of half a third at a time, not one at every line.
    QVERIFY2(scrolls < 200 / 2, qPrintable(QString::number(scrolls)));
}

LECTERN_TEST_MAIN(TestSpokenTextHighlighter, NeedsDisplay)

#include "tst_spokentexthighlighter.moc"
