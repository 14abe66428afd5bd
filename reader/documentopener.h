#pragma once

#include "documentimporter.h"
#include "documentloader.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QFileDialog;
class QMenu;
class QMimeData;
class QProgressDialog;
class QTextEdit;
class ReadingSession;
class RecentFiles;
class ShownDocuments;

// Opens documents into the text area: the Open dialog, a locked PDF's password, another
// encoding, the recent files, a file dropped on the window and one named on the command
// line. A long open shows its progress with Cancel, and the text stays as it was when it
// fails or is cancelled.
class DocumentOpener : public QObject
{
    Q_OBJECT

public:
    // `window` is where dialogs open and files are dropped (the text area's included); the
    // loaded document replaces the one `documents` shows, and `session` reads it.
    DocumentOpener(QWidget *window, QTextEdit *textEdit, ShownDocuments *documents, ReadingSession *session);
    ~DocumentOpener() override;

    // Opened files are remembered there; none are without it.
    void setRecentFiles(std::unique_ptr<RecentFiles> recentFiles);
    // How a PDF's or a scan's footnotes are read from the next open on.
    void setFootnotes(FootnoteReading footnotes);
    FootnoteReading footnotes() const { return m_footnotes; }
    // Asked before a loaded document replaces the text; false keeps the text.
    void setReplaceCheck(std::function<bool()> mayReplace);

    // "Recent Files" and "Reopen with Encoding" at the end of `fileMenu`.
    void addMenus(QMenu *fileMenu);

    // Lets the user choose a document and opens it.
    void chooseAndOpen();
    // Opens `fileName` off the window's thread. `options` holds what the user chose (an
    // encoding, a password).
    void open(const QString &fileName, ImportOptions options = ImportOptions());
    // Whether a document is being opened now.
    bool isOpening() const;
    // Stops an open under way.
    void cancel();
    // The file shown in the text area, or an empty string when the text was not opened.
    QString file() const;
    // Puts `fileName` first in the recent files, as a file the user worked on; throws
    // LecternError when they cannot be kept.
    void remember(const QString &fileName);
    // The folder of the file opened or saved last, else the user's documents (or home,
    // without them).
    QString lastFolder() const;

    QFileDialog *OpenDialog1 = nullptr;
    QMenu *mnuRecentFiles = nullptr;
    QMenu *mnuReopenWithEncoding = nullptr;

signals:
    // A note for the status bar about what became of a file.
    void status(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loaded(const DocumentLoader::Result &result);
    void askForPassword(const DocumentLoader::Result &result);
    void show(const DocumentLoader::Result &result);
    void mnuRecentFilesShow();
    void mnuReopenWithEncodingEnable();
    // The local file a drag brings, or an empty string.
    static QString droppedFile(const QMimeData *data);

    QWidget *m_window;
    QTextEdit *m_textEdit;
    // Compared only: the window's destruction sends events after the text area is gone.
    const QPointer<QWidget> m_viewport;
    ShownDocuments *m_documents;
    ReadingSession *m_session;
    DocumentLoader *m_loader;
    QProgressDialog *m_progress = nullptr;
    std::unique_ptr<RecentFiles> m_recentFiles;
    std::function<bool()> m_mayReplace;
    FootnoteReading m_footnotes = FootnoteReading::AfterParagraph;
};
