#include "ssmlimporter.h"

#include "guardedxmlreader.h"
#include "lecternerror.h"
#include "ssmldocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ImportedDocument SsmlImporter::import(const QString &fileName, const ImportOptions &, ImportProgress &) const
{
    const QString name = QDir::toNativeSeparators(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw LecternError(QStringLiteral("Cannot open %1: %2").arg(name, file.errorString()));
    if (file.size() > GuardedXmlReader::MaxBytes)
        throw LecternError(QStringLiteral("Cannot open %1: it is larger than %2 MB, too large for a speech document")
                               .arg(name)
                               .arg(GuardedXmlReader::MaxBytes / (1024 * 1024)));
    const QByteArray xml = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw LecternError(QStringLiteral("Cannot read %1: %2").arg(name, file.errorString()));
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
