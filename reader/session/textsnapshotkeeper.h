#pragma once

#include "plaintextcollector.h"
#include "textsnapshot.h"

#include <QFutureWatcher>
#include <QObject>
#include <optional>

class QTextDocument;

// Keeps the snapshot of a document's text. A short text's is worked out when it
// is asked for; a long text's plain text and sentence breaks are collected a piece at a
// time and its snapshot
// worked out off the window's thread, telling ready() when it is known.
class TextSnapshotKeeper : public QObject
{
    Q_OBJECT

public:
    explicit TextSnapshotKeeper(QObject *parent = nullptr);
    // Waits for a snapshot being worked out.
    ~TextSnapshotKeeper() override;

    // The document whose text is kept; it is another text from now on.
    void setDocument(const QTextDocument *document);
    // The text has changed.
    void textChanged();
    // The snapshot of the text as it is now; null while a long text's is worked out, which
    // this starts when it is not under way.
    const TextSnapshot *current();
    // Works out the snapshot from `text`, the plain text of the document now shown, which
    // whoever made the document has at hand; a long text's is collected again with its
    // sentence breaks.
    void takeFrom(const QString &text);

signals:
    void ready();

private:
    void collect();
    void workOut(const QString &text, const QList<int> &breaks);
    void workedOut();
    void collected(const QString &text, const QList<int> &breaks);

    const QTextDocument *m_document = nullptr;
    int m_generation = 0; // of the text: one more at each change
    PlainTextCollector m_collector;
    int m_collectingGeneration = -1;
    std::optional<TextSnapshot> m_snapshot;
    int m_snapshotGeneration = -1;
    QFutureWatcher<TextSnapshot> m_watcher;
    int m_workingGeneration = -1;
    QString m_waiting; // the text to work out next, and its breaks
    QList<int> m_waitingBreaks;
    int m_waitingGeneration = -1;
};
