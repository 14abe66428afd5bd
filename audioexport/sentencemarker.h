#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Puts each sentence of an XHTML content document in a <span> of an id of its own, for a
// read-along book to highlight. The sentences are where the voice cut the text it spoke of
// the document; the document's own text is matched to that text character by character
// (spaces aside), so that what the voice skipped or the markup adds (a picture's text, a
// bullet) only shifts nothing. The document is rewritten through an XML reader and writer,
// so what comes out is well-formed whatever went in, and an id is never one the document
// already has.
class SentenceMarker
{
public:
    // `spoken` is the text the voice read of the document; `starts` where each of its
    // sentences begins in it, ascending. Throws LecternError with the cause when the
    // document is not well-formed XML or not XHTML.
    SentenceMarker(const QByteArray &xhtml, const QString &spoken, const QList<int> &starts);

    // The document with its sentences marked and a link to `stylesheet` (a relative URL) in
    // its head. Throws LecternError when it has no place for a sentence's span.
    QByteArray marked(const QString &stylesheet) const;
    // The id of each sentence, in order; every one is in marked().
    QStringList ids() const { return m_ids; }

private:
    void readText();
    QList<int> spokenPositions() const;

    QByteArray m_xhtml;
    QString m_spoken;
    QList<int> m_starts;
    QString m_text; // the document's text that the voice would read, as the marks follow it
    QStringList m_ids;
};
