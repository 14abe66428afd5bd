/*
 * Keeps a document's text snapshot current with a generation count: each change raises it, and any
 * snapshot, collection or background job stamped with an older generation is ignored. current()
 * starts the work when it is needed. A short document is worked out at once on the calling thread,
 * while a long one goes through the collector and then a QtConcurrent job. Only one job runs at a
 * time; a newer text waits in a single slot, replaced by any later one, and starts when the
 * running job finishes.
 */
#include "textsnapshotkeeper.h"

#include "sentencebreaks.h"

#include <QTextDocument>
#include <QtConcurrent>

namespace {

// Texts up to this many characters are taken at once, in a few milliseconds.
constexpr int ShortText = 200000;

} // namespace

TextSnapshotKeeper::TextSnapshotKeeper(QObject *parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<TextSnapshot>::finished, this, &TextSnapshotKeeper::workedOut);
    connect(&m_collector, &PlainTextCollector::collected, this, &TextSnapshotKeeper::collected);
}

TextSnapshotKeeper::~TextSnapshotKeeper()
{
    m_watcher.waitForFinished();
}

void TextSnapshotKeeper::setDocument(const QTextDocument *document)
{
    m_document = document;
    textChanged();
}

void TextSnapshotKeeper::textChanged()
{
    // Raising the generation makes the held snapshot and any work under way stale without
    // discarding them.
    ++m_generation;
    m_collector.stop();
}

const TextSnapshot *TextSnapshotKeeper::current()
{
    // Work already started for this generation is not started twice, whether it is a running job,
    // a waiting text or a collection.
    const bool underWay = (m_watcher.isRunning() && m_workingGeneration == m_generation) || m_waitingGeneration == m_generation
                          || (m_collector.isCollecting() && m_collectingGeneration == m_generation);
    if (m_snapshotGeneration != m_generation && !underWay && m_document) {
        if (m_document->characterCount() > ShortText) {
            collect();
        } else {
            takeFrom(m_document->toPlainText());
        }
    }
    // A snapshot of an older generation yields null.
    return m_snapshotGeneration == m_generation ? &*m_snapshot : nullptr;
}

void TextSnapshotKeeper::collect()
{
    m_collectingGeneration = m_generation;
    m_collector.collect(m_document);
}

void TextSnapshotKeeper::collected(const QString &text, const QList<int> &breaks)
{
    if (m_collectingGeneration == m_generation)
        workOut(text, breaks);
}

// A long text's breaks are collected with its text: finding them at once in a book holds
// the window as long as collecting its text would.
void TextSnapshotKeeper::takeFrom(const QString &text)
{
    if (!m_document)
        return;
    if (text.size() > ShortText) {
        collect();
        return;
    }
    m_snapshot = TextSnapshot::of(text, SentenceBreaks::of(*m_document));
    m_snapshotGeneration = m_generation;
}

void TextSnapshotKeeper::workOut(const QString &text, const QList<int> &breaks)
{
    if (m_watcher.isRunning()) {
        // Taken up when the one under way is done.
        m_waiting = text;
        m_waitingBreaks = breaks;
        m_waitingGeneration = m_generation;
        return;
    }
    m_workingGeneration = m_generation;
    m_watcher.setFuture(QtConcurrent::run(&TextSnapshot::of, text, breaks));
}

void TextSnapshotKeeper::workedOut()
{
    if (m_workingGeneration == m_generation) {
        m_snapshot = m_watcher.result();
        m_snapshotGeneration = m_generation;
        emit ready();
    } else if (m_waitingGeneration == m_generation) {
        workOut(std::exchange(m_waiting, QString()), std::exchange(m_waitingBreaks, QList<int>()));
    } else {
        // Neither the finished text nor the waiting one is current, so current() starts work for
        // the text as it is now.
        current();
    }
}
