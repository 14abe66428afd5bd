#pragma once

#include <QDialog>
#include <QList>
#include <QTextCursor>

class DocumentChapters;
class QLabel;
class QListWidget;

// View → Chapters: the shown document's chapters in a small window of its own beside the
// text, kept up to date as the document changes. Enter or a double click goes to the
// chapter chosen, and the list stays open to choose again; Esc closes it.
class ChapterList : public QDialog
{
    Q_OBJECT

public:
    ChapterList(const DocumentChapters *chapters, QWidget *parent);

    QListWidget *list() const { return m_list; }
    // Marks chapter `index` as the one read or at the caret; -1 for none.
    void markCurrent(int index);

signals:
    // The chapter whose heading starts at `position` in the text as it is now.
    void chapterChosen(int position);

private:
    void fill();

    const DocumentChapters *m_chapters;
    QLabel *m_none;
    QListWidget *m_list;
    // Where each row's heading is: the rows wait for the typing to settle, and these
    // move with the edits meanwhile.
    QList<QTextCursor> m_headings;
};
