#pragma once

class QXmlStreamReader;
class QXmlStreamWriter;

// Copying XML as it is read. QXmlStreamWriter::writeCurrentToken() names an element
// before it declares the element's namespaces, and so writes a document in a default
// namespace with made-up prefixes (n1:html); these declare them first.
namespace XmlCopy {

// The token at hand, written as it is.
void token(QXmlStreamWriter &writer, const QXmlStreamReader &reader);
// The start of the element at hand, with its namespace declarations but no attributes.
void elementStart(QXmlStreamWriter &writer, const QXmlStreamReader &reader);

} // namespace XmlCopy
