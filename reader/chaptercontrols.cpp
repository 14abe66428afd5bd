/*
 * Keeps the chapter commands in step with whatever document the text area shows. A
 * DocumentChapters follows that document, and a ChapterNavigation turns Next, Previous and choices
 * from the list into caret moves, which moveCaret carries out. The chapter list is made on first
 * use and kept. While the session reads, the spoken word marks the current chapter; the caret
 * marks it only when the session is idle. Next and Previous are enabled again each time the
 * chapters change.
 */
#include "chaptercontrols.h"

#include "chapterlist.h"
#include "chapternavigation.h"
#include "documentchapters.h"
#include "readeractions.h"
#include "readingsession.h"
#include "showndocuments.h"

#include <QAction>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>

ChapterControls::ChapterControls(QTextEdit *text, ShownDocuments *documents, ReadingSession *session, ReaderActions *actions,
                                 QWidget *window)
    : QObject(window)
    , m_text(text)
    , m_session(session)
    , m_actions(actions)
    , m_window(window)
    , m_chapters(new DocumentChapters(this))
    , m_navigation(new ChapterNavigation(session, m_chapters, this))
{
    m_chapters->setDocument(text->document());
    // The text area's document is read when the signal comes, so the chapters follow the
    // replacement and not the document held at construction.
    connect(documents, &ShownDocuments::documentReplaced, this, [this] { m_chapters->setDocument(m_text->document()); });
    connect(m_chapters, &DocumentChapters::changed, this, &ChapterControls::tellAvailable);
    connect(m_navigation, &ChapterNavigation::caretMoveRequested, this, &ChapterControls::moveCaret);
    connect(session, &ReadingSession::wordSpoken, this, &ChapterControls::markCurrent);
    // While speaking or paused, wordSpoken marks the chapter, so a caret moved during reading does
    // not pull the mark away from what is being read.
    connect(text, &QTextEdit::cursorPositionChanged, this, [this] {
        if (m_session->state() == ReadingSession::State::Idle)
            markCurrent(m_text->textCursor().position());
    });
    actions->setHandler(ReaderActions::Chapters, [this] { showList(); });
    // Next and Previous count from the caret as it is when the command runs, not from the word
    // last spoken.
    actions->setHandler(ReaderActions::NextChapter, [this] { m_navigation->next(m_text->textCursor().position()); });
    actions->setHandler(ReaderActions::PreviousChapter, [this] { m_navigation->previous(m_text->textCursor().position()); });
    // Sets Next and Previous for the document present now, before any changed signal has come.
    tellAvailable();
}

void ChapterControls::showList()
{
    // The list is built once; every later call only marks the current chapter and shows it again.
    if (!m_list) {
        m_list = new ChapterList(m_chapters, m_window);
        connect(m_list, &ChapterList::chapterChosen, m_navigation, &ChapterNavigation::goTo);
        // The speech commands' keys work in the list's window too.
        for (ReaderActions::Command command : {ReaderActions::Speak, ReaderActions::Pause, ReaderActions::Stop,
                                               ReaderActions::NextChapter, ReaderActions::PreviousChapter})
            m_list->addAction(m_actions->action(command));
        // The list is placed only when it is made, so on later shows it stays wherever the user
        // moved it.
        placeList();
    }
    // Marks before showing, so the list opens on the chapter at the caret.
    markCurrent(m_text->textCursor().position());
    m_list->show();
    m_list->raise();
    m_list->activateWindow();
}

// Beside the window, where it leaves the text in view: to its right, else to its left,
// else over it at the right edge of the screen.
void ChapterControls::placeList()
{
    const QRect window = m_window->frameGeometry();
    const QRect screen = m_window->screen()->availableGeometry();
    const int width = m_list->frameGeometry().width();
    // QRect::right() is left + width − 1, hence the +1. Example: window right 1099, list 300 wide,
    // screen 0..1279. Left becomes 1100, and 1400 > 1280. The window's left is 100, and 100 − 300
    // is below 0, so the list goes at 1280 − 300 = 980, over the window.
    int left = window.right() + 1;
    if (left + width > screen.right() + 1)
        left = window.left() - width >= screen.left() ? window.left() - width : screen.right() + 1 - width;
    // Level with the window's top, but never above the screen's top.
    m_list->move(left, qMax(screen.top(), window.top()));
}

// The chapter's heading at the top of the view, as a book opens at it.
void ChapterControls::moveCaret(int position)
{
    QTextCursor cursor(m_text->document());
    // characterCount() counts a final paragraph separator, so count − 1 is the last position. The
    // bound keeps a position from an older document inside the text.
    cursor.setPosition(qBound(0, position, m_text->document()->characterCount() - 1));
    m_text->setTextCursor(cursor);
    QScrollBar *scroll = m_text->verticalScrollBar();
    // cursorRect().top() is the caret's distance below the top of the viewport, so adding it
    // scrolls the heading's line to the top, as far as the scroll bar's range lets it.
    scroll->setValue(scroll->value() + m_text->cursorRect().top());
    m_text->ensureCursorVisible();
}

// A text read aside is not the document the list shows.
void ChapterControls::markCurrent(int position)
{
    // Does nothing until the list has been made.
    if (m_list && !m_session->isReadingAside())
        m_list->markCurrent(m_chapters->indexAt(position));
}

void ChapterControls::tellAvailable()
{
    const bool any = !m_chapters->isEmpty();
    m_actions->action(ReaderActions::NextChapter)->setEnabled(any);
    m_actions->action(ReaderActions::PreviousChapter)->setEnabled(any);
}
