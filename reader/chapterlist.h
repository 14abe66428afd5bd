#pragma once

#include <QDialog>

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
    void chapterChosen(int index);

private:
    void fill();

    const DocumentChapters *m_chapters;
    QLabel *m_none;
    QListWidget *m_list;
};
