#pragma once

#include "documentheadings.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

class QTextDocument;
class QTimer;

// The chapters of the document shown, from its headings, kept as the document is edited.
// Positions asked for are those of the text as it is now; changed() waits until the
// typing has settled, so a list shown from it is not rebuilt at every key.
class DocumentChapters : public QObject
{
    Q_OBJECT

public:
    using Chapter = DocumentHeadings::Heading;

    explicit DocumentChapters(QObject *parent = nullptr);

    // The document to follow from now on; it stays its owner's.
    void setDocument(QTextDocument *document);
    QTextDocument *document() const;

    const QList<Chapter> &list() const;
    bool isEmpty() const { return list().isEmpty(); }
    // The chapter `position` lies in; -1 before the first.
    int indexAt(int position) const;
    // Where the first chapter after `position` starts; none after the last.
    std::optional<int> nextStart(int position) const;

signals:
    void changed();

private:
    void refresh() const;
    void settle();

    QPointer<QTextDocument> m_document;
    QMetaObject::Connection m_edits;
    QTimer *m_settle;
    mutable QList<Chapter> m_chapters;
    mutable bool m_stale = false;
    QList<Chapter> m_told; // as changed() last told them
};
