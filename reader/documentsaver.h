#pragma once

#include <QObject>
#include <QString>

class DocumentOpener;
class QFileDialog;
class QTextDocument;
class QTextEdit;
class ShownDocuments;

// File → Save and Save As: the shown text into a file, as plain text in UTF-8 or, when it
// has formatting, as HTML. A document opened from a plain text file is saved back into it;
// one opened from any other format (a PDF, a book) is never overwritten with its text, so
// Save asks for a file for it. A file that cannot be written whole stays as it was.
class DocumentSaver : public QObject
{
    Q_OBJECT

public:
    enum class Kind { PlainText, Html };

    // `window` is where the dialog opens; the dialog starts in the folder `opener` used last.
    DocumentSaver(QWidget *window, QTextEdit *textEdit, ShownDocuments *documents, DocumentOpener *opener);

    // Saves into the file the text is kept in, or asks for one; false when the user
    // cancelled. Throws LecternError with the file and the cause when it cannot be written.
    bool save();
    // Asks for a file and saves there; as save().
    bool saveAs();
    // Writes `document` into `fileName` as `kind`; throws LecternError with the cause.
    static void write(const QTextDocument &document, const QString &fileName, Kind kind);
    // Whether `document` has formatting that plain text would lose.
    static bool hasFormatting(const QTextDocument &document);
    // The kind a file's name asks for; `otherwise` for a name that asks for none.
    static Kind kindOf(const QString &fileName, Kind otherwise);

    QFileDialog *SaveDialog1 = nullptr;

signals:
    // A note for the status bar about what became of the file.
    void status(const QString &text);

private:
    void saveInto(const QString &fileName, Kind kind);
    // Where Save writes without asking: the plain text file the text was opened from, or
    // the file it was last saved into.
    void followShownDocument();
    QString proposedName(Kind kind) const;

    QWidget *m_window;
    QTextEdit *m_textEdit;
    ShownDocuments *m_documents;
    DocumentOpener *m_opener;
    QString m_file;
    Kind m_kind = Kind::PlainText;
};
