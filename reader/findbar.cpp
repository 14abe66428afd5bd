#include "findbar.h"

#include "extraselections.h"
#include "readingsession.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>

namespace {

QToolButton *makeButton(QStyle::StandardPixmap icon, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(name);
    button->setAccessibleName(name);
    // Reached with Tab like the other controls: a keyboard user needs them too.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoRaise(true);
    return button;
}

} // namespace

FindBar::FindBar(QTextEdit *textEdit, ReadingSession *session, QWidget *parent)
    : QWidget(parent)
    , m_textEdit(textEdit)
    , m_session(session)
    , m_field(new QLineEdit(this))
    , m_matchCase(new QCheckBox(tr("Match case"), this))
    , m_wholeWords(new QCheckBox(tr("Whole words"), this))
    , m_message(new QLabel(this))
{
    // No mnemonic: Alt+F opens the File menu, and Ctrl+F comes here.
    auto *label = new QLabel(tr("Find:"), this);
    label->setBuddy(m_field);
    m_field->setClearButtonEnabled(true);
    // Over the window's skin, as a panel of its own.
    setAutoFillBackground(true);
    QToolButton *previous = makeButton(QStyle::SP_ArrowUp, tr("Previous (Shift+F3)"), this);
    QToolButton *next = makeButton(QStyle::SP_ArrowDown, tr("Next (F3)"), this);
    QToolButton *close = makeButton(QStyle::SP_TitleBarCloseButton, tr("Close (Esc)"), this);
    m_message->setAccessibleName(tr("Search result"));
    // On two lines where the bar has no room for one.
    m_message->setWordWrap(true);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 2, 2);
    layout->setSpacing(4);
    layout->addWidget(label);
    layout->addWidget(m_field, 1);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(m_matchCase);
    layout->addWidget(m_wholeWords);
    layout->addWidget(m_message, 1);
    layout->addWidget(close);

    connect(m_field, &QLineEdit::textEdited, this, &FindBar::findAsTyped);
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        QGuiApplication::keyboardModifiers() & Qt::ShiftModifier ? findPrevious() : findNext();
    });
    connect(previous, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(next, &QToolButton::clicked, this, &FindBar::findNext);
    connect(close, &QToolButton::clicked, this, &FindBar::closeBar);
    // A match marked beside the reading goes with the reading, or with the text it was in.
    connect(session, &ReadingSession::stateChanged, this, [this](ReadingSession::State state) {
        if (state == ReadingSession::State::Idle)
            markMatch(QTextCursor());
    });
    connect(textEdit, &QTextEdit::textChanged, this, [this] { markMatch(QTextCursor()); });
    hide();
}

void FindBar::open()
{
    const QTextCursor selection = m_textEdit->textCursor();
    if (!reading() && selection.hasSelection() && !selection.selectedText().contains(QChar::ParagraphSeparator))
        m_field->setText(selection.selectedText());
    show();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

void FindBar::findNext()
{
    findFromLastMatch({});
}

void FindBar::findPrevious()
{
    findFromLastMatch(QTextDocument::FindBackward);
}

QString FindBar::message() const
{
    return m_message->text();
}

void FindBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeBar();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FindBar::closeBar()
{
    hide();
    markMatch(QTextCursor());
    m_message->clear();
    m_textEdit->setFocus(Qt::OtherFocusReason);
}

// Typing grows the match in place: the search starts where the last one matched.
void FindBar::findAsTyped()
{
    m_message->clear();
    if (m_field->text().isEmpty()) {
        markMatch(QTextCursor());
        return;
    }
    QTextCursor from = startOfSearch();
    from.setPosition(from.selectionStart());
    find(from, {});
}

void FindBar::findFromLastMatch(QTextDocument::FindFlags direction)
{
    if (m_field->text().isEmpty())
        open();
    else
        find(startOfSearch(), direction);
}

// From `from` on, and round from the other end of the text when nothing is found before it.
void FindBar::find(const QTextCursor &from, QTextDocument::FindFlags direction)
{
    const QTextDocument::FindFlags flags = options() | direction;
    QTextDocument *document = m_textEdit->document();
    QTextCursor match = document->find(m_field->text(), from, flags);
    QString message;
    if (match.isNull()) {
        QTextCursor otherEnd(document);
        if (direction & QTextDocument::FindBackward)
            otherEnd.movePosition(QTextCursor::End);
        match = document->find(m_field->text(), otherEnd, flags);
        message = direction & QTextDocument::FindBackward ? tr("Search wrapped to the end") : tr("Search wrapped to the start");
    }
    if (match.isNull()) {
        showMessage(tr("Not found"));
        return;
    }
    showMessage(message);
    if (reading()) {
        markMatch(match);
        scrollIntoView(match);
    } else {
        m_textEdit->setTextCursor(match);
        m_textEdit->ensureCursorVisible();
    }
}

// A message on more lines than the last makes the bar taller and the text area shorter:
// that is done now, not when the layouts' turn comes, so that a match is scrolled into the
// view the text area will have, not under the grown bar.
void FindBar::showMessage(const QString &text)
{
    m_message->setText(text);
    layout()->activate();
    updateGeometry();
    if (QLayout *pane = parentWidget()->layout())
        pane->activate();
}

// The view moves as it does for the caret, but the caret stays on the spoken word.
void FindBar::scrollIntoView(const QTextCursor &match)
{
    const QRect place = m_textEdit->cursorRect(match);
    const QRect view = m_textEdit->viewport()->rect();
    if (view.contains(place))
        return;
    QScrollBar *scrollBar = m_textEdit->verticalScrollBar();
    scrollBar->setValue(scrollBar->value() + place.center().y() - view.height() / 2);
}

void FindBar::markMatch(const QTextCursor &match)
{
    QList<QTextEdit::ExtraSelection> marks;
    if (match.hasSelection()) {
        QTextEdit::ExtraSelection mark{match, QTextCharFormat()};
        QColor colour = m_textEdit->palette().color(QPalette::Highlight);
        colour.setAlpha(96);
        mark.format.setBackground(colour);
        marks.append(mark);
    }
    m_mark = match;
    ExtraSelections::replace(m_textEdit, ExtraSelections::FoundText, marks);
}

// The match marked beside the reading, or else the caret (whose selection is the match
// last selected).
QTextCursor FindBar::startOfSearch() const
{
    if (m_mark.hasSelection())
        return m_mark;
    return m_textEdit->textCursor();
}

bool FindBar::reading() const
{
    return m_session->state() != ReadingSession::State::Idle;
}

QTextDocument::FindFlags FindBar::options() const
{
    QTextDocument::FindFlags flags;
    if (m_matchCase->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (m_wholeWords->isChecked())
        flags |= QTextDocument::FindWholeWords;
    return flags;
}
