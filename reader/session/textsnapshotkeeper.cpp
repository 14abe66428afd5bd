#include "textsnapshotkeeper.h"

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
    ++m_generation;
    m_collector.stop();
}

const TextSnapshot *TextSnapshotKeeper::current()
{
    const bool underWay = (m_watcher.isRunning() && m_workingGeneration == m_generation) || m_waitingGeneration == m_generation
                          || (m_collector.isCollecting() && m_collectingGeneration == m_generation);
    if (m_snapshotGeneration != m_generation && !underWay && m_document) {
        if (m_document->characterCount() > ShortText) {
            m_collectingGeneration = m_generation;
            m_collector.collect(m_document);
        } else {
            takeFrom(m_document->toPlainText());
        }
    }
    return m_snapshotGeneration == m_generation ? &*m_snapshot : nullptr;
}

void TextSnapshotKeeper::collected(const QString &text)
{
    if (m_collectingGeneration == m_generation)
        workOut(text);
}

void TextSnapshotKeeper::takeFrom(const QString &text)
{
    if (text.size() > ShortText) {
        workOut(text);
        return;
    }
    m_snapshot = TextSnapshot::of(text);
    m_snapshotGeneration = m_generation;
}

void TextSnapshotKeeper::workOut(const QString &text)
{
    if (m_watcher.isRunning()) {
        // Taken up when the one under way is done.
        m_waiting = text;
        m_waitingGeneration = m_generation;
        return;
    }
    m_workingGeneration = m_generation;
    m_watcher.setFuture(QtConcurrent::run(&TextSnapshot::of, text));
}

void TextSnapshotKeeper::workedOut()
{
    if (m_workingGeneration == m_generation) {
        m_snapshot = m_watcher.result();
        m_snapshotGeneration = m_generation;
        emit ready();
    } else if (m_waitingGeneration == m_generation) {
        workOut(std::exchange(m_waiting, QString()));
    } else {
        current();
    }
}
