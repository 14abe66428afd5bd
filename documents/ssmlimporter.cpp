/*
 * Opens a speech document by reading its bytes within the XML reader's size limit and parsing
 * them. It returns the spoken text as plain text with the speech markup alongside, titled by the
 * file's name without its last suffix.
 */
#include "ssmlimporter.h"

#include "boundedfile.h"
#include "guardedxmlreader.h"
#include "lecternerror.h"
#include "ssmldocument.h"

#include <QDir>
#include <QFileInfo>

ImportedDocument SsmlImporter::import(const QString &fileName, const ImportOptions &, ImportProgress &) const
{
    const QString name = QDir::toNativeSeparators(fileName);
    QByteArray xml;
    try {
        xml = readBoundedFile(fileName, GuardedXmlReader::MaxBytes, QStringLiteral("a speech document"));
    } catch (const LecternError &error) {
        // Each failure is rethrown with the file's native path, reading and parsing failures in
        // words of their own.
        throw LecternError(QStringLiteral("Cannot open %1: %2").arg(name, error.message()));
    }
    try {
        const SsmlDocument speech = SsmlDocument::parse(xml);
        ImportedDocument document;
        document.title = QFileInfo(fileName).completeBaseName();
        document.markup = ImportedDocument::Markup::PlainText;
        document.text = speech.text;
        document.speech = speech.markup;
        return document;
    } catch (const LecternError &error) {
        throw LecternError(QStringLiteral("Cannot open the speech document %1: %2").arg(name, error.message()));
    }
}
