#include "findbar.h"
#include "readerfixture.h"
#include "readingview.h"
#include "testenvironment.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextEdit>

// Finding text in the reader's text with the Find bar and F3, as the user does by the keys,
// before and while the text is read.
class TestFind : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void wrapsAroundBothWays_data();
    void wrapsAroundBothWays();
    void caseAndWholeWords_data();
    void caseAndWholeWords();
    void notFoundLeavesTheCaret();
    void f3WithTheBarClosed();
    void matchStaysInViewWhenTheMessageGrows();
    void findingWhileReadingLeavesTheSpokenWord();

private:
    void setText(const QString &text, int caret);
    void type(const QString &text);
    QLineEdit *field() const { return w->findBar()->findChild<QLineEdit *>(); }
    QString selected() const { return w->reText->textCursor().selectedText(); }

    std::unique_ptr<ReaderFixture> m_reader;
    TfrmBrowser *w = nullptr;
};

void TestFind::init()
{
    m_reader = std::make_unique<ReaderFixture>("[Options]\nWatchClipboard=0\n");
    QVERIFY(m_reader->start());
    w = m_reader->window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->reText->setFocus();
}

void TestFind::cleanup()
{
    w->session()->stop();
    m_reader.reset();
}

void TestFind::setText(const QString &text, int caret)
{
    w->reText->setPlainText(text);
    QTextCursor cursor = w->reText->textCursor();
    cursor.setPosition(caret);
    w->reText->setTextCursor(cursor);
}

// Ctrl+F, then the text into the bar's field.
void TestFind::type(const QString &text)
{
    QTest::keyClick(w->reText, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(w->findBar()->isVisible());
    QCOMPARE(QApplication::focusWidget(), field());
    QTest::keyClicks(field(), text);
}

void TestFind::wrapsAroundBothWays_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("match");
    QTest::addColumn<QString>("message");
    // "fox one fox two fox": the foxes start at 0, 8 and 16.
    QTest::newRow("F3 at the end") << 19 << int(Qt::Key_F3) << int(Qt::NoModifier) << 0 << QStringLiteral("Search wrapped to the start");
    QTest::newRow("Shift+F3 at the start") << 0 << int(Qt::Key_F3) << int(Qt::ShiftModifier) << 16 << QStringLiteral("Search wrapped to the end");
    QTest::newRow("Enter") << 2 << int(Qt::Key_Return) << int(Qt::NoModifier) << 8 << QString();
    QTest::newRow("Shift+Enter") << 19 << int(Qt::Key_Return) << int(Qt::ShiftModifier) << 16 << QString();
}

void TestFind::wrapsAroundBothWays()
{
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, match);
    QFETCH(QString, message);
    setText(QStringLiteral("fox one fox two fox"), caret);
    QTest::keyClick(w->reText, Qt::Key_F, Qt::ControlModifier);
    field()->setText(QStringLiteral("fox"));
    QTest::keyClick(field(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(selected(), QStringLiteral("fox"));
    QCOMPARE(w->reText->textCursor().selectionStart(), match);
    QCOMPARE(w->findBar()->message(), message);
}

void TestFind::caseAndWholeWords_data()
{
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<int>("match");
    // In "swordfish sword Swordfish Sword", "Sword" starts a word at 0, 10, 16 and 26.
    QTest::newRow("neither") << false << false << 0;
    QTest::newRow("match case") << true << false << 16;
    QTest::newRow("whole words") << false << true << 10;
    QTest::newRow("both") << true << true << 26;
}

void TestFind::caseAndWholeWords()
{
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWords);
    QFETCH(int, match);
    setText(QStringLiteral("swordfish sword Swordfish Sword"), 0);
    QTest::keyClick(w->reText, Qt::Key_F, Qt::ControlModifier);
    w->findBar()->findChildren<QCheckBox *>().at(0)->setChecked(matchCase);
    w->findBar()->findChildren<QCheckBox *>().at(1)->setChecked(wholeWords);
    QTest::keyClicks(field(), QStringLiteral("Sword"));
    QCOMPARE(w->reText->textCursor().selectionStart(), match);
    QCOMPARE(w->reText->textCursor().selectionEnd(), match + 5);
}

void TestFind::notFoundLeavesTheCaret()
{
    setText(QStringLiteral("fox one fox two fox"), 4);
    type(QStringLiteral("fox"));
    QCOMPARE(w->reText->textCursor().selectionStart(), 8);
    QTest::keyClick(field(), Qt::Key_Z);
    QCOMPARE(w->findBar()->message(), QStringLiteral("Not found"));
    QCOMPARE(w->reText->textCursor().selectionStart(), 8);
    QCOMPARE(selected(), QStringLiteral("fox"));
    QTest::keyClick(field(), Qt::Key_F3);
    QCOMPARE(w->findBar()->message(), QStringLiteral("Not found"));
    QCOMPARE(selected(), QStringLiteral("fox"));
    QCOMPARE(w->reText->toPlainText(), QStringLiteral("fox one fox two fox"));
}

// Escape closes the bar into the text; F3 and Shift+F3 go on with the last search.
void TestFind::f3WithTheBarClosed()
{
    setText(QStringLiteral("one two\nthree two\nfour two"), 0);
    type(QStringLiteral("two"));
    QCOMPARE(w->reText->textCursor().selectionStart(), 4);
    QTest::keyClick(field(), Qt::Key_Escape);
    QVERIFY(!w->findBar()->isVisible());
    QCOMPARE(QApplication::focusWidget(), w->reText);
    QVERIFY(!w->readingView()->isOn());
    QTest::keyClick(w->reText, Qt::Key_F3);
    QCOMPARE(w->reText->textCursor().selectionStart(), 14);
    QTest::keyClick(w->reText, Qt::Key_F3);
    QCOMPARE(w->reText->textCursor().selectionStart(), 23);
    QTest::keyClick(w->reText, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(w->reText->textCursor().selectionStart(), 14);
    QVERIFY(!w->findBar()->isVisible());
    QCOMPARE(w->reText->toPlainText(), QStringLiteral("one two\nthree two\nfour two"));
}

// A wrap's message can take the bar onto more lines (a large font, a narrow window): the
// text area shrinks under a match just scrolled to its last line, which must stay in view.
void TestFind::matchStaysInViewWhenTheMessageGrows()
{
    const QString line = QStringLiteral("A line of the text that fills the view.\n");
    setText(QStringLiteral("From here.\n") + line.repeated(80) + QStringLiteral("The needle."), 0);
    FindBar *bar = w->findBar();
    bar->setStyleSheet(QStringLiteral("QLabel { font-size: 28px; }"));
    type(QStringLiteral("needle"));
    const int oneLine = bar->height();
    QTest::keyClick(field(), Qt::Key_F3);
    QCOMPARE(bar->message(), QStringLiteral("Search wrapped to the start"));
    QTRY_COMPARE(bar->height(), bar->heightForWidth(bar->width()));
    QVERIFY(bar->height() > oneLine);
    QCOMPARE(selected(), QStringLiteral("needle"));
    QVERIFY(w->reText->viewport()->rect().contains(w->reText->cursorRect()));
}

// The caret and selection are the spoken word's while the text is read: a match is marked
// beside them and kept in view, the reading goes on, and Stop keeps the place of the
// reading. Closed, the bar gives the view back to the reading.
void TestFind::findingWhileReadingLeavesTheSpokenWord()
{
    const QString sentence = QStringLiteral("A sentence of the long text that is read aloud to the end. ");
    const QString text = sentence.repeated(200) + QStringLiteral("The needle is here. ") + sentence.repeated(20);
    w->reText->setPlainText(text);
    QSignalSpy words(w->session(), &ReadingSession::wordSpoken);
    QTest::keyClick(w->reText, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(words.wait());
    type(QStringLiteral("needle"));
    QTRY_VERIFY(words.count() > 4);
    QCOMPARE(w->session()->state(), ReadingSession::State::Speaking);
    const QTextCursor spoken = w->reText->textCursor();
    QCOMPARE(spoken.selectionStart(), words.constLast().at(0).toInt());
    QVERIFY(spoken.selectionStart() < int(sentence.size()) * 200);
    const QList<QTextEdit::ExtraSelection> marks = w->reText->extraSelections();
    const auto mark = std::find_if(marks.cbegin(), marks.cend(), [](const QTextEdit::ExtraSelection &selection) {
        return selection.cursor.selectedText() == QLatin1String("needle");
    });
    QVERIFY(mark != marks.cend());
    QVERIFY(w->reText->viewport()->rect().contains(w->reText->cursorRect(mark->cursor)));
    QCOMPARE(w->reText->toPlainText(), text);

    QTest::keyClick(field(), Qt::Key_Escape);
    const qsizetype heard = words.count();
    QTRY_VERIFY(words.count() > heard + 1);
    QVERIFY(w->reText->viewport()->rect().contains(w->reText->cursorRect()));
    QTest::keyClick(w->reText, Qt::Key_T, Qt::ControlModifier);
    QTRY_COMPARE(w->session()->state(), ReadingSession::State::Idle);
    QVERIFY(w->reText->textCursor().position() < int(sentence.size()) * 200);
}

LECTERN_TEST_MAIN_APPLICATION(TestFind, SpeaksWithStandIn)

#include "tst_find.moc"
