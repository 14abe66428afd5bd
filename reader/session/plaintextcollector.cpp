#include "plaintextcollector.h"

#include "plaintextrange.h"
#include "sentencebreaks.h"

#include <QTimer>

PlainTextCollector::PlainTextCollector(int pieceSize, QObject *parent)
    : QObject(parent)
    , m_pieceSize(pieceSize)
{
}

void PlainTextCollector::collect(const QTextDocument *document)
{
    stop();
    m_document = document;
    m_end = document->characterCount() - 1;
    m_text.reserve(m_end);
    scheduleNextPiece();
}

void PlainTextCollector::scheduleNextPiece()
{
    QTimer::singleShot(0, this, [this, run = m_run] {
        // A turn left over from a collection stopped since.
        if (run == m_run)
            collectPiece();
    });
}

void PlainTextCollector::stop()
{
    ++m_run;
    m_document = nullptr;
    m_text = QString();
    m_breaks = QList<int>();
    m_position = 0;
}

void PlainTextCollector::collectPiece()
{
    // The document went while its text was collected.
    if (!m_document) {
        stop();
        return;
    }
    int end = qMin(m_position + m_pieceSize, m_end);
    // Both halves of a character outside the BMP in one piece.
    if (end < m_end && m_document->characterAt(end - 1).isHighSurrogate())
        ++end;
    m_text += plainTextRange(*m_document, m_position, end);
    m_breaks += SentenceBreaks::in(*m_document, m_position, end);
    m_position = end;
    if (m_position < m_end) {
        scheduleNextPiece();
        return;
    }
    const QString text = std::exchange(m_text, QString());
    const QList<int> breaks = std::exchange(m_breaks, QList<int>());
    stop();
    emit collected(text, breaks);
}
