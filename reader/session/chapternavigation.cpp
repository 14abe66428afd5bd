#include "chapternavigation.h"

#include "documentchapters.h"
#include "readingsession.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

ChapterNavigation::ChapterNavigation(ReadingSession *session, const DocumentChapters *chapters, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_chapters(chapters)
{
    connect(session, &ReadingSession::readingStarted, this, [this] {
        m_jumpedTo.reset();
        m_heardSinceMs.reset();
    });
    connect(session, &ReadingSession::failed, this, [this] { m_jumpedTo.reset(); });
    // Stopped before the jump's reading began: there is no reading to jump in any more.
    connect(session, &ReadingSession::stateChanged, this, [this](ReadingSession::State state) {
        if (state == ReadingSession::State::Idle && !m_jumping)
            m_jumpedTo.reset();
    });
    connect(session, &ReadingSession::wordSpoken, this, &ChapterNavigation::heard);
}

void ChapterNavigation::next(int caret)
{
    moveTo(m_chapters->nextStart(reading() ? readingAt() : caret));
}

void ChapterNavigation::previous(int caret)
{
    moveTo(reading() ? previousWhileReading() : previousFromCaret(caret));
}

void ChapterNavigation::goTo(int position)
{
    moveTo(position);
}

// A text read aside is not the document: its chapters are the caret's business.
bool ChapterNavigation::reading() const
{
    return m_jumpedTo || (m_session->state() != ReadingSession::State::Idle && !m_session->isReadingAside());
}

int ChapterNavigation::readingAt() const
{
    return m_jumpedTo.value_or(m_session->progress().position());
}

std::optional<int> ChapterNavigation::previousWhileReading() const
{
    const int current = m_chapters->indexAt(readingAt());
    if (current < 0)
        return std::nullopt;
    const bool intoIt = m_heardChapter == current && m_heardSinceMs
        && m_session->progress().spokenMs() - *m_heardSinceMs > RestartAfterMs;
    return m_chapters->list().at(intoIt || current == 0 ? current : current - 1).position;
}

// The start of the chapter the caret is in, or of the one before when it is at its start.
std::optional<int> ChapterNavigation::previousFromCaret(int caret) const
{
    const int before = m_chapters->indexAt(caret - 1);
    if (before < 0)
        return std::nullopt;
    return m_chapters->list().at(before).position;
}

void ChapterNavigation::moveTo(std::optional<int> position)
{
    if (!position)
        return;
    if (!reading()) {
        emit caretMoveRequested(*position);
        return;
    }
    m_jumpedTo = *position;
    // The reading jumped from ends on the way; a jump that reads nothing (or fails) leaves
    // no reading behind.
    const auto settle = qScopeGuard([this] {
        if (m_session->state() == ReadingSession::State::Idle)
            m_jumpedTo.reset();
    });
    const QScopedValueRollback<bool> jumping(m_jumping, true);
    m_session->speakFrom(*position);
}

void ChapterNavigation::heard(int position)
{
    if (m_session->isReadingAside())
        return;
    const int chapter = m_chapters->indexAt(position);
    if (chapter == m_heardChapter && m_heardSinceMs)
        return;
    m_heardChapter = chapter;
    m_heardSinceMs = m_session->progress().spokenMs();
}
