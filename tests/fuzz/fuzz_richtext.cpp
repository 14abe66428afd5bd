#include "documentimport.h"
#include "fuzzsupport.h"
#include "importprogress.h"
#include "lecternerror.h"
#include "sealedtextdocument.h"

#include <QFont>
#include <QGuiApplication>

namespace {

// A page or a Markdown text is read into a sealed document or refused with its cause
// (nesting too deeply among them); nothing else escapes, and libFuzzer's time limit holds
// it to ending.
void import(const QString &path)
{
    try {
        ImportProgress progress;
        const DocumentImport imported = DocumentImport::run(path, ImportOptions(), progress);
        SealedTextDocument document;
        // Without a display the default font has no size, which Qt's HTML reader warns of.
        document.setDefaultFont(QFont(QString(), 12));
        imported.document.fill(document);
    } catch (const LecternError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Fonts (a page's monospace text, for one) need a GUI application, as in the converter.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    silenceQtWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    import(writeFuzzFile(QStringLiteral("page.html"), data, size));
    import(writeFuzzFile(QStringLiteral("notes.md"), data, size));
    return 0;
}
