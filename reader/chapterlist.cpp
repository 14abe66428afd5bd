/*
 * Shows the chapters as a dialog: a label when there are none, else one row per chapter, rebuilt
 * by fill() each time DocumentChapters reports a change. Each row has a QTextCursor at its
 * heading. When a row is activated, the position emitted is where that heading is now, after edits
 * made since the last rebuild.
 */
#include "chapterlist.h"

#include "documentchapters.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

ChapterList::ChapterList(const DocumentChapters *chapters, QWidget *parent)
    : QDialog(parent)
    , m_chapters(chapters)
    , m_none(new QLabel(tr("This text has no headings to divide it into chapters."), this))
    , m_list(new QListWidget(this))
{
    setWindowTitle(tr("Chapters"));
    m_none->setWordWrap(true);
    m_list->setAccessibleName(tr("Chapters"));
    m_list->setAccessibleDescription(tr("The text's chapters; Enter goes to the one chosen"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_none);
    layout->addWidget(m_list);
    resize(300, 360);
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        // value() gives a null cursor for a row with no entry, and nothing is emitted then.
        const QTextCursor heading = m_headings.value(m_list->row(item));
        if (!heading.isNull())
            emit chapterChosen(heading.position());
    });
    connect(chapters, &DocumentChapters::changed, this, &ChapterList::fill);
    fill();
}

void ChapterList::markCurrent(int index)
{
    // An index of −1 clears the mark.
    if (index != m_list->currentRow())
        m_list->setCurrentRow(index);
}

// The chapter marked stays marked while the list is rebuilt, as far as it still exists.
void ChapterList::fill()
{
    const int current = m_list->currentRow();
    m_list->clear();
    m_headings.clear();
    for (const DocumentChapters::Chapter &chapter : m_chapters->list()) {
        m_list->addItem(chapter.text.simplified());
        QTextCursor heading(m_chapters->document());
        heading.setPosition(chapter.position);
        m_headings.append(heading);
    }
    m_none->setVisible(m_list->count() == 0);
    m_list->setVisible(m_list->count() > 0);
    // Example: row 5 marked, and the rebuilt list has 3 rows, so qMin(5, 2) marks the last row.
    // With no rows, or nothing marked before, the row is −1, which marks none.
    m_list->setCurrentRow(qMin(current, m_list->count() - 1));
}
