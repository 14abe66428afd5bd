/*
 * Copies the reader's current token to the writer. For a start element, namespace declarations are
 * written before the element, so the document's own prefixes are reused; every other token goes to
 * writeCurrentToken().
 */
#include "xmlcopy.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

void XmlCopy::elementStart(QXmlStreamWriter &writer, const QXmlStreamReader &reader)
{
    for (const QXmlStreamNamespaceDeclaration &declaration : reader.namespaceDeclarations()) {
        if (declaration.prefix().isEmpty())
            writer.writeDefaultNamespace(declaration.namespaceUri().toString());
        else
            writer.writeNamespace(declaration.namespaceUri().toString(), declaration.prefix().toString());
    }
    writer.writeStartElement(reader.namespaceUri().toString(), reader.name().toString());
}

void XmlCopy::token(QXmlStreamWriter &writer, const QXmlStreamReader &reader)
{
    if (reader.tokenType() != QXmlStreamReader::StartElement) {
        writer.writeCurrentToken(reader);
        return;
    }
    elementStart(writer, reader);
    // Attributes come after the start, since elementStart() writes none.
    writer.writeAttributes(reader.attributes());
}
