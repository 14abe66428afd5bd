/*
 * Saves the text area's document as plain text or as HTML, both in UTF-8. followShownDocument()
 * runs at construction and whenever ShownDocuments replaces the document, and decides where Save
 * writes without asking: the opened file only when it was plain text, otherwise nowhere, so save()
 * falls through to saveAs(). saveAs() proposes HTML when hasFormatting() finds anything plain text
 * would lose, and a file name's suffix overrides the filter chosen. saveInto() writes through
 * write(), then records the file and kind, clears the modified flag and adds the file to the
 * opener's recent files.
 */
#include "documentsaver.h"

#include "documentopener.h"
#include "lecternerror.h"
#include "showndocuments.h"
#include "wholefile.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextList>

namespace {

// Compared for equality with the dialog's selected filter, so it must stay the same string the
// dialog was given.
const QString HtmlFilter = QStringLiteral("HTML (*.html *.htm)");

QString plainTextFilter()
{
    return DocumentSaver::tr("Plain text (*.txt)");
}

// The text as typed: toPlainText() would also turn no-break spaces into plain ones.
QString plainText(const QTextDocument &document)
{
    // The raw text keeps Qt's paragraph and line separators and the two frame markers it uses
    // inside a document; each becomes a newline, so paragraphs "a" and "b" give "a\nb".
    QString text = document.toRawText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1))
            c = QLatin1Char('\n');
    }
    return text;
}

bool isFormatted(const QTextCharFormat &format)
{
    // An explicit colour or point size counts even when it matches the default.
    return format.fontWeight() > QFont::Normal || format.fontItalic() || format.fontUnderline() || format.fontStrikeOut()
           || format.isAnchor() || format.isImageFormat() || format.hasProperty(QTextFormat::FontSizeAdjustment)
           || format.hasProperty(QTextFormat::FontPointSize) || format.hasProperty(QTextFormat::ForegroundBrush)
           || format.verticalAlignment() != QTextCharFormat::AlignNormal;
}

bool isFormatted(const QTextBlock &block)
{
    // A heading or a list item is formatting by itself, whatever its characters.
    if (block.blockFormat().headingLevel() > 0 || block.textList())
        return true;
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        if (isFormatted(fragment.fragment().charFormat()))
            return true;
    }
    return false;
}

} // namespace

DocumentSaver::DocumentSaver(QWidget *window, QTextEdit *textEdit, ShownDocuments *documents, DocumentOpener *opener)
    : QObject(window)
    , m_window(window)
    , m_textEdit(textEdit)
    , m_documents(documents)
    , m_opener(opener)
{
    // Connected before the first call, so the state is set now and after every replacement.
    connect(documents, &ShownDocuments::documentReplaced, this, &DocumentSaver::followShownDocument);
    followShownDocument();
}

void DocumentSaver::followShownDocument()
{
    const ShownDocuments::Source &source = m_documents->source();
    m_file = source.format == DocumentFormat::PlainText ? source.file : QString();
    // A file opened as plain text saves back as plain text, whatever formatting the text has
    // gained since.
    m_kind = Kind::PlainText;
}

bool DocumentSaver::save()
{
    if (m_file.isEmpty())
        return saveAs();
    saveInto(m_file, m_kind);
    return true;
}

bool DocumentSaver::saveAs()
{
    // Made on first use, as the open dialog is.
    if (!SaveDialog1) {
        SaveDialog1 = new QFileDialog(m_window);
        SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
        SaveDialog1->setFileMode(QFileDialog::AnyFile);
        SaveDialog1->setNameFilters({plainTextFilter(), HtmlFilter});
        // The suffix follows whichever filter the user picks.
        connect(SaveDialog1, &QFileDialog::filterSelected, SaveDialog1, [this](const QString &filter) {
            SaveDialog1->setDefaultSuffix(filter == HtmlFilter ? QStringLiteral("html") : QStringLiteral("txt"));
        });
    }
    // Proposed afresh from the current text on each Save As.
    const Kind proposed = hasFormatting(*m_textEdit->document()) ? Kind::Html : Kind::PlainText;
    const QString filter = proposed == Kind::Html ? HtmlFilter : plainTextFilter();
    SaveDialog1->selectNameFilter(filter);
    SaveDialog1->setDefaultSuffix(proposed == Kind::Html ? QStringLiteral("html") : QStringLiteral("txt"));
    SaveDialog1->setDirectory(m_opener->lastFolder());
    SaveDialog1->selectFile(proposedName(proposed));
    if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty())
        return false;
    const QString fileName = SaveDialog1->selectedFiles().constFirst();
    const Kind chosen = SaveDialog1->selectedNameFilter() == HtmlFilter ? Kind::Html : Kind::PlainText;
    // The typed suffix decides: "notes.html" under the plain text filter is saved as HTML, while
    // "notes" under the HTML filter gets the default suffix and is HTML too.
    saveInto(fileName, kindOf(fileName, chosen));
    return true;
}

// The name of the file the text came from, or its title, with the kind's suffix.
QString DocumentSaver::proposedName(Kind kind) const
{
    const ShownDocuments::Source &source = m_documents->source();
    QString name = !source.file.isEmpty() ? QFileInfo(source.file).completeBaseName() : source.title;
    // A slash in a title would be read as a folder in the proposed name.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (name.isEmpty())
        name = tr("Untitled");
    return name + (kind == Kind::Html ? QStringLiteral(".html") : QStringLiteral(".txt"));
}

void DocumentSaver::saveInto(const QString &fileName, Kind kind)
{
    // write() throws before anything here changes, so a failed save keeps the old file, kind and
    // modified flag.
    write(*m_textEdit->document(), fileName, kind);
    m_file = QFileInfo(fileName).absoluteFilePath();
    m_kind = kind;
    m_textEdit->document()->setModified(false);
    // remember() may throw after the file is already written.
    m_opener->remember(m_file);
    emit status(tr("Saved %1").arg(QDir::toNativeSeparators(m_file)));
}

void DocumentSaver::write(const QTextDocument &document, const QString &fileName, Kind kind)
{
    const QByteArray bytes = (kind == Kind::Html ? document.toHtml() : plainText(document)).toUtf8();
    const QString cause = writeWholeFile(fileName, bytes);
    if (!cause.isEmpty())
        throw LecternError(tr("Unable to save %1: %2").arg(QDir::toNativeSeparators(fileName), cause));
}

bool DocumentSaver::hasFormatting(const QTextDocument &document)
{
    // Tables and other frames below the root are formatting plain text loses.
    if (!document.rootFrame()->childFrames().isEmpty())
        return true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (isFormatted(block))
            return true;
    }
    return false;
}

DocumentSaver::Kind DocumentSaver::kindOf(const QString &fileName, Kind otherwise)
{
    // Compared in lower case: "A.HTM" is HTML.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return Kind::Html;
    if (suffix == QLatin1String("txt"))
        return Kind::PlainText;
    return otherwise;
}
