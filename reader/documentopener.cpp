/*
 * Opens documents into the text area through a DocumentLoader that works off the window's thread.
 * open() starts the loader and a window-modal progress box, and the loader's finished signal
 * brings the result to loaded(). loaded() ends the box and hands the outcome to show(), to a
 * password prompt, to a status note or to an error box. show() asks the replace check, stops the
 * reading session, passes the text to ShownDocuments and the plain text to the session, then
 * remembers the file. The Recent Files menu is rebuilt each time it opens, and the window and the
 * text area's viewport are filtered so a dropped local file opens.
 */
#include "documentopener.h"

#include "application.h"
#include "documentformat.h"
#include "lecternerror.h"
#include "readingsession.h"
#include "recentfiles.h"
#include "showndocuments.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTextEdit>
#include <QUrl>

namespace {

// The encodings a text can be reopened in, by the name the user knows them by.
struct NamedEncoding {
    const char *label;
    const char *name;
};

// Listed in the menu in this order; each label is decoded as Latin-1 for the menu item and each
// name becomes ImportOptions::encoding for the reopen.
const NamedEncoding ReopenEncodings[] = {
    {"Unicode (UTF-8)", "UTF-8"},
    {"Unicode (UTF-16 little-endian)", "UTF-16LE"},
    {"Unicode (UTF-16 big-endian)", "UTF-16BE"},
    {"Western European (Windows-1252)", "windows-1252"},
    {"Western European (ISO-8859-15)", "ISO-8859-15"},
    {"Central European (Windows-1250)", "windows-1250"},
    {"Central European (ISO-8859-2)", "ISO-8859-2"},
    {"Cyrillic (Windows-1251)", "windows-1251"},
    {"Cyrillic (KOI8-R)", "KOI8-R"},
    {"Cyrillic (KOI8-U)", "KOI8-U"},
    {"Greek (Windows-1253)", "windows-1253"},
    {"Turkish (Windows-1254)", "windows-1254"},
    {"Hebrew (Windows-1255)", "windows-1255"},
    {"Arabic (Windows-1256)", "windows-1256"},
    {"Baltic (Windows-1257)", "windows-1257"},
    {"Vietnamese (Windows-1258)", "windows-1258"},
    {"Thai (TIS-620)", "TIS-620"},
    {"Japanese (Shift_JIS)", "Shift_JIS"},
    {"Japanese (EUC-JP)", "EUC-JP"},
    {"Chinese Simplified (GB18030)", "GB18030"},
    {"Chinese Traditional (Big5)", "Big5"},
    {"Korean (EUC-KR)", "EUC-KR"},
};

// Formats whose bytes are text in some encoding: only they can be reopened in another.
bool isTextFormat(DocumentFormat format)
{
    // Any other format leaves Reopen with Encoding disabled.
    return format == DocumentFormat::PlainText || format == DocumentFormat::Html || format == DocumentFormat::Markdown;
}

} // namespace

// Parented to the window, so it is deleted with it; the loader is its child and goes with it.
DocumentOpener::DocumentOpener(QWidget *window, QTextEdit *textEdit, ShownDocuments *documents, ReadingSession *session)
    : QObject(window)
    , m_window(window)
    , m_textEdit(textEdit)
    , m_viewport(textEdit->viewport())
    , m_documents(documents)
    , m_session(session)
    , m_loader(new DocumentLoader(this))
{
    // Each result reaches loaded(), which is also where the progress box made by open() is ended.
    connect(m_loader, &DocumentLoader::finished, this, &DocumentOpener::loaded);
    // A file dropped anywhere on the window opens; the text area would take its name as
    // text to insert.
    window->setAcceptDrops(true);
    // The window catches drops outside the text area; the viewport is where a QTextEdit receives
    // its drag events, so filtering it stops a file's name being inserted as text.
    window->installEventFilter(this);
    m_viewport->installEventFilter(this);
}

DocumentOpener::~DocumentOpener() = default;

void DocumentOpener::setRecentFiles(std::unique_ptr<RecentFiles> recentFiles)
{
    // Without a RecentFiles, remember() does nothing, the menu shows "(none)" and lastFolder()
    // falls back to the documents folder.
    m_recentFiles = std::move(recentFiles);
}

void DocumentOpener::setFootnotes(FootnoteReading footnotes)
{
    // open() copies this into the options of every open, so it takes effect from the next open on.
    m_footnotes = footnotes;
}

void DocumentOpener::setReplaceCheck(std::function<bool()> mayReplace)
{
    // An empty function means no check: show() tests it before calling.
    m_mayReplace = std::move(mayReplace);
}

void DocumentOpener::addMenus(QMenu *fileMenu)
{
    mnuRecentFiles = fileMenu->addMenu(tr("Recent Files"));
    // The list is built afresh on each opening, inside reportErrors so an exception from
    // RecentFiles becomes a message box on the window.
    connect(mnuRecentFiles, &QMenu::aboutToShow, this, [this] { reportErrors([this] { mnuRecentFilesShow(); }, m_window); });
    mnuReopenWithEncoding = fileMenu->addMenu(tr("Reopen with Encoding"));
    // Disabled until a document from a text file is shown; mnuReopenWithEncodingEnable() runs on
    // each documentReplaced.
    mnuReopenWithEncoding->menuAction()->setEnabled(false);
    for (const NamedEncoding &encoding : ReopenEncodings) {
        // Copied into a QByteArray so the lambda owns the name by value.
        const QByteArray name(encoding.name);
        mnuReopenWithEncoding->addAction(QString::fromLatin1(encoding.label), this, [this, name] {
            ImportOptions options;
            options.encoding = name;
            // file() is read when the item is chosen, so the reopen applies to the document shown
            // then.
            open(file(), options);
        });
    }
    // Made after the menu exists, as mnuReopenWithEncodingEnable() uses it without a check.
    connect(m_documents, &ShownDocuments::documentReplaced, this, &DocumentOpener::mnuReopenWithEncodingEnable);
}

void DocumentOpener::mnuReopenWithEncodingEnable()
{
    // A pasted or unsaved text has an empty file() and a PDF is not a text format; either keeps
    // the menu disabled.
    mnuReopenWithEncoding->menuAction()->setEnabled(!file().isEmpty() && isTextFormat(m_documents->source().format));
}

void DocumentOpener::chooseAndOpen()
{
    // Made on first use: a file dialog takes tens of milliseconds to build, which the
    // window's start need not wait for.
    if (!OpenDialog1) {
        // Kept as a child of the window and reused; only its folder is reset each time.
        OpenDialog1 = new QFileDialog(m_window);
        OpenDialog1->setFileMode(QFileDialog::ExistingFile);
        OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
        OpenDialog1->setNameFilters(DocumentFormats::nameFilters());
    }
    OpenDialog1->setDirectory(lastFolder());
    // A cancelled dialog opens nothing and leaves the text as it is.
    if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty())
        return;
    open(OpenDialog1->selectedFiles().constFirst());
}

void DocumentOpener::open(const QString &fileName, ImportOptions options)
{
    // Overrides whatever the caller passed, while the encoding or password in `options` is kept.
    options.footnotes = m_footnotes;
    // The loader refuses while a load is under way; nothing else changes then.
    if (!m_loader->open(fileName, options)) {
        emit status(tr("Still opening the last file; try again once it is open."));
        return;
    }
    // A new box for each open, owned by the window; its range 0 to 100 takes the loader's
    // progressChanged values.
    m_progress = new QProgressDialog(tr("Opening %1...").arg(QFileInfo(fileName).fileName()), tr("Cancel"), 0, 100, m_window);
    m_progress->setWindowTitle(m_window->windowTitle());
    m_progress->setWindowModality(Qt::WindowModal);
    // An open that finishes within half a second never shows the box.
    m_progress->setMinimumDuration(500);
    // Neither closes nor resets at 100, so the box stays until loaded() ends it.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    connect(m_progress, &QProgressDialog::canceled, m_loader, &DocumentLoader::cancel);
    connect(m_loader, &DocumentLoader::progressChanged, m_progress, &QProgressDialog::setValue);
    // The box shows itself once the minimum duration has passed from here.
    m_progress->setValue(0);
}

bool DocumentOpener::isOpening() const
{
    return m_loader->isLoading();
}

void DocumentOpener::cancel()
{
    m_loader->cancel();
}

QString DocumentOpener::file() const
{
    return m_documents->source().file;
}

QString DocumentOpener::lastFolder() const
{
    // The first recent file is the one opened or saved last; e.g. "/home/a/books/x.txt" gives
    // "/home/a/books" while that folder exists, even when the file itself is gone.
    const QStringList recent = m_recentFiles ? m_recentFiles->files() : QStringList();
    if (!recent.isEmpty() && QFileInfo(recent.first()).dir().exists())
        return QFileInfo(recent.first()).absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo::exists(documents) ? documents : QDir::homePath();
}

void DocumentOpener::loaded(const DocumentLoader::Result &result)
{
    // Done with before any box below runs an event loop of its own: reset() stops the timer
    // that would show it, and its Cancel no longer reaches the loader, which may be busy
    // with the next file by then. Deleted later, as a modal progress box may be inside
    // setValue(), which runs the event loop.
    m_loader->disconnect(m_progress);
    m_progress->disconnect(m_loader);
    m_progress->reset();
    m_progress->hide();
    m_progress->deleteLater();
    // Cleared so no later code reaches the box being deleted.
    m_progress = nullptr;
    using Outcome = DocumentLoader::Result::Outcome;
    switch (result.outcome) {
    case Outcome::Loaded:
        // reportErrors turns an exception from show(), such as a LecternError from remember(),
        // into a message box on the window.
        reportErrors([this, &result] { show(result); }, m_window);
        break;
    case Outcome::PasswordNeeded:
    case Outcome::WrongPassword:
        // result.error holds the loader's message, which the prompt shows above the field, so a
        // wrong password says so before asking again.
        askForPassword(result);
        break;
    case Outcome::Canceled:
        emit status(tr("Opening %1 was cancelled; the text is as it was.").arg(QFileInfo(result.fileName).fileName()));
        break;
    case Outcome::Failed:
        // Thrown inside reportErrors so a failed load reaches the user the same way as an error in
        // show().
        reportErrors([&result] { throw LecternError(result.error); }, m_window);
        break;
    }
}

void DocumentOpener::askForPassword(const DocumentLoader::Result &result)
{
    bool entered = false;
    const QString password = QInputDialog::getText(m_window, m_window->windowTitle(), result.error + tr("\n\nPassword:"),
                                                   QLineEdit::Password, QString(), &entered);
    // Cancelling the prompt abandons the open; the text stays as it was.
    if (!entered)
        return;
    // The failed attempt's options are kept, an encoding chosen included, and only the password is
    // set; the new open comes back through loaded(), so another wrong password asks again.
    ImportOptions options = result.options;
    options.password = password;
    open(result.fileName, options);
}

// The new text replaces the old as one step that Undo takes back, once the user let an
// edited text go; the voice stops, as what it was reading is gone.
void DocumentOpener::show(const DocumentLoader::Result &result)
{
    if (m_mayReplace && !m_mayReplace())
        return;
    m_session->stop();
    if (m_session->state() == ReadingSession::State::Paused)
        m_session->resume();
    // The absolute path is what file() returns, what the encoding menu reopens and what the saver
    // writes back into.
    m_documents->show(result.text, {QFileInfo(result.fileName).absoluteFilePath(), result.format, result.document.title});
    m_session->takePlainText(result.plainText);
    m_session->setSpeechMarkup(result.document.speech);
    emit status(tr("Opened %1").arg(result.document.title));
    // Last, after the text is replaced: if remember() throws, the new text is already shown.
    remember(result.fileName);
}

void DocumentOpener::remember(const QString &fileName)
{
    if (m_recentFiles)
        m_recentFiles->add(fileName);
}

// Files that are gone are taken off the list as it opens, with a word in the status bar.
void DocumentOpener::mnuRecentFilesShow()
{
    mnuRecentFiles->clear();
    if (!m_recentFiles)
        return;
    QStringList present;
    QStringList gone;
    for (const QString &file : m_recentFiles->files())
        (QFileInfo::exists(file) ? present : gone).append(file);
    for (int index = 0; index < present.size(); ++index) {
        const QString file = present.at(index);
        // Numbered by position among the files still present, e.g. the third present file
        // "notes.txt" reads "&3 notes.txt" with 3 as its mnemonic.
        QAction *action = mnuRecentFiles->addAction(QStringLiteral("&%1 %2").arg(index + 1).arg(QFileInfo(file).fileName()),
                                                    this, [this, file] { open(file); });
        action->setToolTip(QDir::toNativeSeparators(file));
        // The full path is kept in the action's data and shown in its tooltip, while the menu
        // shows only the name.
        action->setData(file);
    }
    if (present.isEmpty())
        mnuRecentFiles->addAction(tr("(none)"))->setEnabled(false);
    if (gone.isEmpty())
        return;
    // One gone file is named by its path; more are counted, e.g. "3 recent files are no longer
    // there".
    emit status(gone.size() == 1
                    ? tr("%1 is no longer there and was taken off the recent files.").arg(QDir::toNativeSeparators(gone.first()))
                    : tr("%1 recent files are no longer there and were taken off the list.").arg(gone.size()));
    // After the menu is built, so a throw here still leaves the present files listed.
    m_recentFiles->remove(gone);
}

QString DocumentOpener::droppedFile(const QMimeData *data)
{
    // Only URL drags can carry a file.
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl &url : data->urls()) {
        // The first local file wins; web URLs before it are skipped, and further files are
        // ignored.
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

bool DocumentOpener::eventFilter(QObject *watched, QEvent *event)
{
    // Events of any other object pass through untouched.
    if (watched != m_window && watched != m_viewport)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both; both must be
        // accepted for a drop to be offered.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // Without a local file the event goes on to the widget, so text dragged into the text area
        // still lands there.
        if (droppedFile(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString dropped = droppedFile(drop->mimeData());
        if (dropped.isEmpty())
            return false;
        drop->acceptProposedAction();
        // The drop is accepted even when open() then refuses because a load is under way.
        open(dropped);
        return true;
    }
    default:
        return false;
    }
}
