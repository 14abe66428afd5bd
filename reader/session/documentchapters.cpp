/*
 * Keeps a document's chapter list lazily. Each edit only marks the list stale and restarts a 300
 * ms single-shot timer, and list() rebuilds it from the headings when it is asked for while stale.
 * Queries therefore always see the current text, while settle() emits changed() only when the list
 * differs from the one last announced, once a pause in typing lets the timer fire.
 */
#include "documentchapters.h"

#include <QTextDocument>
#include <QTimer>

namespace {

constexpr int SettleMs = 300;

} // namespace

DocumentChapters::DocumentChapters(QObject *parent)
    : QObject(parent)
    , m_settle(new QTimer(this))
{
    m_settle->setSingleShot(true);
    m_settle->setInterval(SettleMs);
    connect(m_settle, &QTimer::timeout, this, &DocumentChapters::settle);
}

void DocumentChapters::setDocument(QTextDocument *document)
{
    disconnect(m_edits);
    m_document = document;
    if (document) {
        m_edits = connect(document, &QTextDocument::contentsChange, this, [this] {
            m_stale = true;
            m_settle->start();
        });
        // Gone, it has no chapters.
        connect(document, &QObject::destroyed, this, [this] {
            m_stale = true;
            m_settle->start();
        });
    }
    m_stale = true;
    // Settling at once lets a new document announce its chapters without waiting for the timer.
    settle();
}

QTextDocument *DocumentChapters::document() const
{
    return m_document;
}

const QList<DocumentChapters::Chapter> &DocumentChapters::list() const
{
    if (m_stale)
        refresh();
    return m_chapters;
}

int DocumentChapters::indexAt(int position) const
{
    const QList<Chapter> &chapters = list();
    int index = -1;
    // Takes the last chapter that starts at or before the position: with chapters at 10 and 100,
    // position 50 gives 0 and position 5 gives -1.
    while (index + 1 < chapters.size() && chapters.at(index + 1).position <= position)
        ++index;
    return index;
}

std::optional<int> DocumentChapters::nextStart(int position) const
{
    const QList<Chapter> &chapters = list();
    // Before the first chapter the index is -1, so the first chapter is the next one.
    const int next = indexAt(position) + 1;
    if (next < chapters.size())
        return chapters.at(next).position;
    return std::nullopt;
}

void DocumentChapters::refresh() const
{
    // The QPointer reads as null once the document is destroyed, which leaves an empty list.
    m_chapters = m_document ? DocumentHeadings::chaptersOf(*m_document) : QList<Chapter>();
    m_stale = false;
}

void DocumentChapters::settle()
{
    m_settle->stop();
    // An unchanged list, as after an edit that touched no heading, emits nothing.
    if (list() == m_told)
        return;
    m_told = list();
    emit changed();
}
