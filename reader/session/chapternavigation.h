#pragma once

#include <QObject>
#include <optional>

class DocumentChapters;
class ReadingSession;

// Going from chapter to chapter: while the document is being read, the reading goes on
// from the chapter's start; otherwise the caret goes there. Previous first goes back to
// the start of the chapter being heard, as a music player's does, unless it has only
// just begun.
class ChapterNavigation : public QObject
{
    Q_OBJECT

public:
    // How long into a chapter Previous goes back to its start rather than to the chapter before.
    static constexpr qint64 RestartAfterMs = 3000;

    ChapterNavigation(ReadingSession *session, const DocumentChapters *chapters, QObject *parent = nullptr);

    // From the reading, or from the caret at `caret` when there is none.
    void next(int caret);
    void previous(int caret);
    // To the chapter whose heading starts at `position`.
    void goTo(int position);

signals:
    // With no reading under way, the caret is to go to `position`.
    void caretMoveRequested(int position);

private:
    bool reading() const;
    int readingAt() const;
    std::optional<int> previousWhileReading() const;
    std::optional<int> previousFromCaret(int caret) const;
    void moveTo(std::optional<int> position);
    void heard(int position);

    ReadingSession *m_session;
    const DocumentChapters *m_chapters;
    // Where a jump asked for is to read from, until its reading begins.
    std::optional<int> m_jumpedTo;
    bool m_jumping = false; // a jump is asking the session to read
    // The chapter heard last, and how long the reading had spoken when it came to it.
    int m_heardChapter = -1;
    std::optional<qint64> m_heardSinceMs;
};
