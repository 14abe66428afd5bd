/*
 * Wraps QXmlStreamReader so that every token passes through next(), which turns malformed XML, a
 * DOCTYPE, an entity reference or nesting past MaxDepth into a LecternError that carries the line
 * and column. readRoot, readText and skipElement build on next() and on the element depth it
 * keeps. Callers must read only through this class, or that depth goes wrong.
 */
#include "guardedxmlreader.h"

#include "lecternerror.h"

GuardedXmlReader::GuardedXmlReader(const QByteArray &xml)
    : m_xml(xml)
{
}

QXmlStreamReader::TokenType GuardedXmlReader::next()
{
    const QXmlStreamReader::TokenType token = m_xml.readNext();
    switch (token) {
    // fail() never returns, so these cases need no break.
    case QXmlStreamReader::Invalid:
        fail(m_xml.errorString());
    case QXmlStreamReader::DTD:
        fail(QStringLiteral("a document type declaration (DOCTYPE) is not allowed here"));
    case QXmlStreamReader::EntityReference:
        fail(QStringLiteral("the entity &%1; is not allowed here").arg(m_xml.name()));
    case QXmlStreamReader::StartElement:
        // The depth counts open elements, with the root at 1, so the 65th nested start element
        // throws.
        if (++m_depth > MaxDepth)
            fail(QStringLiteral("the elements are nested more than %1 deep").arg(MaxDepth));
        break;
    case QXmlStreamReader::EndElement:
        --m_depth;
        break;
    default:
        break;
    }
    return token;
}

QString GuardedXmlReader::readRoot()
{
    for (;;) {
        const QXmlStreamReader::TokenType token = next();
        if (token == QXmlStreamReader::StartElement)
            return m_xml.name().toString();
        if (token == QXmlStreamReader::EndDocument)
            fail(QStringLiteral("there is no element"));
    }
}

QString GuardedXmlReader::readText()
{
    QString text;
    const int depth = m_depth;
    // The loop stops at the end tag that takes the depth below its value on entry. For
    // <a>x<b>y</b></a>, entered after <a> at depth 1, <b> goes to 2, </b> back to 1, and </a> to
    // 0, which stops the loop with "xy".
    while (m_depth >= depth) {
        if (next() == QXmlStreamReader::Characters)
            text += m_xml.text();
    }
    return text;
}

void GuardedXmlReader::skipElement()
{
    const int depth = m_depth;
    while (m_depth >= depth)
        next();
}

QString GuardedXmlReader::at(const QString &why) const
{
    // QXmlStreamReader counts columns from 0, editors from 1.
    return QStringLiteral("line %1, column %2: %3").arg(m_xml.lineNumber()).arg(m_xml.columnNumber() + 1).arg(why);
}

void GuardedXmlReader::fail(const QString &why) const
{
    throw LecternError(at(why));
}
