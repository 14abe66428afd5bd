#include "documenttext.h"

#include "documentheadings.h"
#include "documentimport.h"
#include "importprogress.h"
#include "lecternerror.h"
#include "sealedtextdocument.h"

#include <QFile>
#include <QFont>

ExportDocument DocumentText::load(const QString &fileName)
{
    ImportProgress progress;
    // A locked PDF's PasswordNeeded is a LecternError too: its message says the file needs a password.
    const DocumentImport import = DocumentImport::run(fileName, ImportOptions(), progress);
    ExportDocument document;
    document.title = import.document.title;
    document.headings = import.document.chapterTitles;
    if (import.document.markup == ImportedDocument::Markup::PlainText) {
        document.text = import.document.text;
    } else {
        SealedTextDocument rich;
        // Without a display the default font has no size, and Qt's HTML reader warns of
        // headings sized below zero; the size is of no matter to the text.
        rich.setDefaultFont(QFont(QString(), 12));
        import.document.fill(rich);
        document.text = rich.toPlainText();
        // Formats without a table of contents still mark their headings.
        if (document.headings.isEmpty())
            document.headings = DocumentHeadings::of(rich);
    }
    return document;
}

ExportDocument DocumentText::readStandardInput()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        throw LecternError(QStringLiteral("Cannot read standard input: %1").arg(input.errorString()));
    ExportDocument document;
    document.text = QString::fromUtf8(input.readAll());
    return document;
}
