#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

// XML from outside (a pronunciation lexicon, a speech document) read with
// QXmlStreamReader, which never fetches anything. A document type declaration is refused
// outright: it is where external entities and entity expansion come from, and these
// formats need none. Nesting is bounded, so that a hostile file cannot run deep.
// Every error says where it is: "line L, column C: why".
class GuardedXmlReader
{
public:
    // Larger inputs are refused before they are read.
    static constexpr qint64 MaxBytes = 16 * 1024 * 1024;
    static constexpr int MaxDepth = 64;

    explicit GuardedXmlReader(const QByteArray &xml);

    // The next token, as QXmlStreamReader::readNext() gives it; throws LecternError on
    // malformed XML, a document type declaration or nesting beyond MaxDepth. Ends with
    // EndDocument.
    QXmlStreamReader::TokenType next();
    // Moves to the root element and returns its local name; throws when there is none.
    QString readRoot();
    // The text of the element just started, up to its end; elements inside it are read
    // through and give their text too.
    QString readText();
    // Reads through the element just started, to its end.
    void skipElement();

    const QXmlStreamReader &xml() const { return m_xml; }
    int depth() const { return m_depth; }
    // Throws LecternError with `why` at the place reached.
    [[noreturn]] void fail(const QString &why) const;
    // `why` with the line and column of the place reached.
    QString at(const QString &why) const;

private:
    QXmlStreamReader m_xml;
    int m_depth = 0;
};
