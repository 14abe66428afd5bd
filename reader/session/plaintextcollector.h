#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextDocument>

// Collects a document's plain text and its sentence breaks a piece at a time, one piece at each turn of the
// event loop, so that the window answers between them: a book's text is a hundred
// megabytes, and making it at once holds the window for a second. Whoever changes the
// document stops the collection (stop()) and starts it again if it still wants the text.
class PlainTextCollector : public QObject
{
    Q_OBJECT

public:
    // `pieceSize`: characters collected at a turn.
    explicit PlainTextCollector(int pieceSize = 1 << 20, QObject *parent = nullptr);

    // Starts collecting `document`'s text, dropping a collection under way.
    void collect(const QTextDocument *document);
    void stop();
    bool isCollecting() const { return m_document != nullptr; }

signals:
    // The whole plain text, as document->toPlainText() gives it, and SentenceBreaks::of() it.
    void collected(const QString &text, const QList<int> &breaks);

private:
    void scheduleNextPiece();
    void collectPiece();

    const int m_pieceSize;
    QPointer<const QTextDocument> m_document;
    QString m_text;
    QList<int> m_breaks;
    int m_position = 0;
    int m_end = 0;
    int m_run = 0; // one more at each stop, so that a stopped collection's turns do nothing
};
