/*
 * Opens documents through the window's document opener and checks what lands in the text area, its
 * headings, the file status label and the saved settings. Fixture files are written into one
 * temporary directory by the DocumentFixtures helpers, such as zips built from EPUB, DOCX or ODT
 * entries, and PDFs. Opening runs while the event loop keeps turning, so most tests start an open
 * and then poll until isOpening() is false. Dialogs that would block are answered by catcher
 * objects or by timers that fire inside the dialog's own event loop. Failures must leave the
 * previous text, the file name and the recent-file list untouched.
 */
#include "documentfixtures.h"
#include "documentopener.h"
#include "filedialoganswer.h"
#include "inputdialogcatcher.h"
#include "menuaction.h"
#include "messageboxcatcher.h"
#include "readeractions.h"
#include "readercommandline.h"
#include "readerfixture.h"
#include "testenvironment.h"
#include "testfiles.h"
#include "tfrmoptions.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QLabel>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

using namespace DocumentFixtures;

// Documents of every kind open into the reader's window by its menu, by a drop and from
// the command line; a bad one is explained and the text stays as it was.
class TestOpenDocument : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openByMenu_data();
    void openByMenu();
    void dialogOffersEveryFormat();
    void dialogStartsInTheFolderUsedLast();
    void openedNoteGoesWithTheText();
    void dropOpens_data();
    void dropOpens();
    void commandLine_data();
    void commandLine();
    void badFileIsExplainedAndTextKept_data();
    void badFileIsExplainedAndTextKept();
    void cancelKeepsText();
    void progressBoxGoesBeforeTheAnswer();
    void longBookShowsProgress();
    void undoBringsBackTheEarlierText();
    void recentFiles();
    void reopenWithEncoding();
    void lockedPdfAsksForItsPassword();
    void footnotesFollowTheOption_data();
    void footnotesFollowTheOption();
    void openedDocumentIsSpokenWordByWord();

private:
    // Opens `path` as the user does from the menu and waits until it is in.
    void openByMenu(const QString &path);
    // Builds an EPUB in which every chapter has an h1 heading and `paragraphsEach` lamp
    // paragraphs. It returns the path, or an empty string when the zip cannot be written.
    // writeBook(name, 2) yields the headings "Chapter 1|Chapter 2" that the EPUB row expects.
    // Counts such as 300×40 or 600×60 make a load last long enough to catch it in progress.
    QString writeBook(const QString &name, int chapters, int paragraphsEach = 2);
    // Texts of the blocks whose heading level is above 0, in document order, joined with '|'. The
    // result is empty when no heading exists, as in the Windows-1251 row.
    QString headingsShown() const;

    // One directory for the whole test object, so files from earlier tests remain. cli.epub is
    // rewritten on every row.
    QTemporaryDir m_dir;
    std::unique_ptr<ReaderFixture> m_reader;
    TfrmBrowser *w = nullptr;
};

void TestOpenDocument::init()
{
    m_reader = std::make_unique<ReaderFixture>();
    QVERIFY(m_reader->start());
    w = m_reader->window();
    // Clipboard watching is turned off. openedNoteGoesWithTheText sets the clipboard itself and
    // speaks it by an explicit action.
    w->chkWatchClipboard->setChecked(false);
}

void TestOpenDocument::cleanup()
{
    // A fresh reader per test: destroying the fixture takes the window, its opener and its
    // settings with it.
    m_reader.reset();
}

QString TestOpenDocument::writeBook(const QString &name, int chapters, int paragraphsEach)
{
    QList<Chapter> content;
    for (int i = 1; i <= chapters; ++i) {
        QString body = QStringLiteral("<h1>Chapter %1</h1>").arg(i);
        for (int p = 0; p < paragraphsEach; ++p)
            body += QStringLiteral("<p>The lamp burned low in chapter %1 as the tide came in.</p>").arg(i);
        content.append({QStringLiteral("Chapter %1").arg(i), body});
    }
    const QString path = m_dir.filePath(name);
    // `path` sits in m_dir, so a later writeBook with the same name overwrites the earlier book.
    return writeZip(path, epubEntries(QStringLiteral("Lamp"), content)) ? path : QString();
}

QString TestOpenDocument::headingsShown() const
{
    QStringList headings;
    for (QTextBlock block = w->reText->document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() > 0)
            headings << block.text();
    }
    return headings.join(QLatin1Char('|'));
}

void TestOpenDocument::openByMenu(const QString &path)
{
    // Pre-answers the next file dialog with `path`, so triggering the menu item picks it without
    // user input.
    answerFileDialog(w, path);
    menuAction(w, QStringLiteral("&File"), QStringLiteral("Open Text File"))->trigger();
    // A small file may already be fully opened by the time trigger() returns, so either state is
    // accepted before waiting for the end.
    QVERIFY(w->documentOpener()->isOpening() || w->documentOpener()->file() == path);
    QTRY_VERIFY(!w->documentOpener()->isOpening());
}

// It used to start in the program's folder.
void TestOpenDocument::dialogStartsInTheFolderUsedLast()
{
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("letters")));
    const QString path = m_dir.filePath(QStringLiteral("letters/note.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("A short note.") > 0);
    file.close();
    QString startedIn;
    // Polls every 20 ms. It fires inside the dialog's event loop, records the dialog's starting
    // folder and rejects it, which lets trigger() return with startedIn already set.
    auto *poll = new QTimer(w);
    connect(poll, &QTimer::timeout, w, [&] {
        if (!w->documentOpener()->OpenDialog1 || !w->documentOpener()->OpenDialog1->isVisible())
            return;
        poll->stop();
        startedIn = w->documentOpener()->OpenDialog1->directory().absolutePath();
        w->documentOpener()->OpenDialog1->reject();
    });
    poll->start(20);
    QAction *open = menuAction(w, QStringLiteral("&File"), QStringLiteral("Open Text File"));
    open->trigger();
    // The user's documents, or their home where they have no such folder.
    QVERIFY2(startedIn == QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) || startedIn == QDir::homePath(),
             qPrintable(startedIn));

    // After a file in "letters" is opened, the next dialog must start in that file's folder.
    w->documentOpener()->open(path);
    QTRY_COMPARE(w->documentOpener()->file(), path);
    poll->start(20);
    open->trigger();
    QCOMPARE(startedIn, QFileInfo(path).absolutePath());
    // The poll timer stopped itself on its last hit; deleting it leaves no timer behind for the
    // next test.
    delete poll;
}

void TestOpenDocument::openedNoteGoesWithTheText()
{
    const QString path = m_dir.filePath(QStringLiteral("note.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("A short note.") > 0);
    file.close();
    w->documentOpener()->open(path);
    // The status names the opened file by its base name, without the extension.
    QTRY_COMPARE(w->lblFileStatus->text(), QStringLiteral("Opened note"));
    QApplication::clipboard()->setText(QStringLiteral("Something else to hear."));
    // Speaking the clipboard replaces the text. The opened file's note must then go, since it no
    // longer describes what is shown.
    w->actions()->action(ReaderActions::SpeakClipboard)->trigger();
    QCOMPARE(w->reText->toPlainText(), QStringLiteral("Something else to hear."));
    QCOMPARE(w->lblFileStatus->text(), QString());
}

void TestOpenDocument::openByMenu_data()
{
    QTest::addColumn<QString>("name");
    // Only the web-page and text rows use their bytes; the zip and PDF rows are built in
    // openByMenu.
    QTest::addColumn<QByteArray>("bytes"); // written as they are, unless a zip or PDF below
    QTest::addColumn<QString>("firstWords");
    QTest::addColumn<QString>("headings");
    QTest::addColumn<QString>("status");

    // The text row is encoded to Windows-1251 bytes, so the opener must recognise a non-UTF-8
    // encoding to show the first words right.
    QStringEncoder cp1251("windows-1251");
    // Where a document carries a title, the status shows it ("Lamp", "Flood report", "News"). DOCX
    // and ODT show their first heading, and the plain text file shows its base name, "old".
    QTest::newRow("EPUB") << "book.epub" << QByteArray() << "Chapter 1\nThe lamp burned low" << "Chapter 1|Chapter 2" << "Opened Lamp";
    QTest::newRow("PDF") << "report.pdf" << QByteArray() << "Findings\nThe river rose" << "Findings" << "Opened Flood report";
    QTest::newRow("DOCX") << "memo.docx" << QByteArray() << "Memo\nPlease read" << "Memo" << "Opened Memo";
    QTest::newRow("ODT") << "letter.odt" << QByteArray() << "Dear Friend\nI write" << "Dear Friend" << "Opened Dear Friend";
    QTest::newRow("web page") << "page.html" << QByteArray("<html><head><title>News</title></head><body><h2>Today</h2><p>Rain again.</p></body></html>")
                              << "Today\nRain again." << "Today" << "Opened News";
    QTest::newRow("Windows-1251 text") << "old.txt"
                                       << QByteArray(cp1251.encode(QStringLiteral("Старый файл в кодировке Windows, который читают вслух без ошибок.")))
                                       << "Старый файл в кодировке" << "" << "Opened old";
}

void TestOpenDocument::openByMenu()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, firstWords);
    QFETCH(QString, headings);
    QFETCH(QString, status);
    const QString path = m_dir.filePath(name);
    if (name.endsWith(QLatin1String(".epub")))
        QVERIFY(!writeBook(name, 2).isEmpty());
    else if (name.endsWith(QLatin1String(".pdf")))
        QVERIFY(writePdf(path, {{QStringLiteral("Findings"), {QStringLiteral("The river rose by a metre.")}}}, QStringLiteral("Flood report")));
    else if (name.endsWith(QLatin1String(".docx")))
        QVERIFY(writeZip(path, docxEntries(QStringLiteral("<w:p><w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr><w:r><w:t>Memo</w:t></w:r></w:p>"
                                                          "<w:p><w:r><w:t>Please read.</w:t></w:r></w:p>"))));
    else if (name.endsWith(QLatin1String(".odt")))
        QVERIFY(writeZip(path, odtEntries(QStringLiteral("<text:h text:outline-level=\"1\">Dear Friend</text:h><text:p>I write.</text:p>"))));
    else
        QVERIFY(writeFile(path, bytes));

    openByMenu(path);
    // On failure the first 200 characters are printed to show what was loaded instead.
    QVERIFY2(w->reText->toPlainText().startsWith(firstWords), qPrintable(w->reText->toPlainText().left(200)));
    QCOMPARE(headingsShown(), headings);
    QCOMPARE(w->lblFileStatus->text(), status);
    QCOMPARE(w->documentOpener()->file(), path);
}

void TestOpenDocument::dialogOffersEveryFormat()
{
    // The path answered does not exist. The catcher swallows the resulting error box, since only
    // the dialog's filters matter here.
    answerFileDialog(w, m_dir.filePath(QStringLiteral("none.txt")));
    MessageBoxCatcher boxes;
    menuAction(w, QStringLiteral("&File"), QStringLiteral("Open Text File"))->trigger();
    const QStringList filters = w->documentOpener()->OpenDialog1->nameFilters();
    // The first filter must be the combined one, listing every readable pattern.
    QVERIFY2(filters.first().startsWith(QLatin1String("All readable files (")), qPrintable(filters.first()));
    for (const char *pattern : {"*.txt", "*.html", "*.md", "*.epub", "*.pdf", "*.odt", "*.docx"})
        QVERIFY2(filters.first().contains(QLatin1String(pattern)), pattern);
    QVERIFY(filters.size() >= 8);
    // Waits for the attempted open of the missing file to finish before cleanup.
    QTRY_VERIFY(!w->documentOpener()->isOpening());
}

void TestOpenDocument::dropOpens_data()
{
    QTest::addColumn<bool>("onTextArea");
    QTest::newRow("on the text area") << true;
    QTest::newRow("on the window") << false;
}

void TestOpenDocument::dropOpens()
{
    QFETCH(bool, onTextArea);
    const QString path = writeBook(QStringLiteral("dropped.epub"), 1);
    QMimeData data;
    // The drag carries both a file URL and the path as text. Only the URL may be used, so the path
    // must not end up pasted.
    data.setUrls({QUrl::fromLocalFile(path)});
    data.setText(path);
    // The cast gives both branches of the conditional one type.
    QWidget *target = onTextArea ? w->reText->viewport() : static_cast<QWidget *>(w);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // Drag enter must be accepted first, since a real drag only delivers the drop to a target that
    // took its enter event.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
    QTRY_VERIFY(!w->documentOpener()->isOpening());
    QVERIFY2(w->reText->toPlainText().startsWith(QLatin1String("Chapter 1\nThe lamp")), qPrintable(w->reText->toPlainText()));
    QVERIFY(!w->reText->toPlainText().contains(path)); // not pasted as text

    // A drag of text alone is the text area's own business.
    const QString before = w->reText->toPlainText();
    QMimeData text;
    text.setText(QStringLiteral("just words"));
    QDragEnterEvent textEnter(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // A drag with text and no URL sent to the window must be refused and must start no open.
    QApplication::sendEvent(w, &textEnter);
    QVERIFY(!textEnter.isAccepted());
    QVERIFY(!w->documentOpener()->isOpening());
    QCOMPARE(w->reText->toPlainText(), before);
}

void TestOpenDocument::commandLine_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("opens");
    const QString book = QStringLiteral("cli.epub");
    // A bare file name, resolved against the directory given to ReaderCommandLine and not against
    // the current directory.
    QTest::newRow("relative to where it started") << book << true;
    QTest::newRow("absolute") << m_dir.filePath(book) << true;
    // A file: URL, which must reduce to the same local path.
    QTest::newRow("file address") << QUrl::fromLocalFile(m_dir.filePath(book)).toString() << true;
    // Without an argument, only the program name is parsed and nothing opens.
    QTest::newRow("none") << QString() << false;
}

void TestOpenDocument::commandLine()
{
    QFETCH(QString, argument);
    QFETCH(bool, opens);
    QVERIFY(!writeBook(QStringLiteral("cli.epub"), 1).isEmpty());
    const QString before = w->reText->toPlainText();
    QStringList arguments{QStringLiteral("lectern")};
    if (!argument.isEmpty())
        arguments << argument;
    // The window has made its own directory the current one by now.
    QVERIFY(QDir::currentPath() != m_dir.path());
    const ReaderCommandLine commandLine(arguments, m_dir.path());
    QCOMPARE(commandLine.error(), QString());
    // The test opens the parsed file itself, just as the program would, and only when one was
    // given.
    if (!commandLine.file().isEmpty())
        w->documentOpener()->open(commandLine.file());
    QTRY_VERIFY(!w->documentOpener()->isOpening());
    if (opens) {
        QCOMPARE(w->documentOpener()->file(), m_dir.filePath(QStringLiteral("cli.epub")));
        QVERIFY(w->reText->toPlainText().startsWith(QLatin1String("Chapter 1")));
    } else {
        QCOMPARE(w->reText->toPlainText(), before);
    }
}

void TestOpenDocument::badFileIsExplainedAndTextKept_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("DRM book") << "drm.epub" << "This book is protected (DRM) and cannot be read";
    QTest::newRow("empty file") << "empty.txt" << "the file is empty";
    QTest::newRow("vanished file") << "gone.pdf" << "No such file or directory";
    QTest::newRow("folder") << "" << "it is a folder";
    QTest::newRow("PDF of images") << "scan.pdf" << "This PDF has no text to read (it is made of images)";
}

void TestOpenDocument::badFileIsExplainedAndTextKept()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    // The folder row has an empty name, so the path is m_dir itself. gone.pdf is never written.
    const QString path = name.isEmpty() ? m_dir.path() : m_dir.filePath(name);
    if (name == QLatin1String("drm.epub")) {
        Entries book = epubEntries(QStringLiteral("Locked"), {{QStringLiteral("One"), QStringLiteral("<p>Secret</p>")}});
        // An encryption.xml entry naming the chapter file marks the book as DRM-protected.
        book.append({QStringLiteral("META-INF/encryption.xml"),
                     QByteArray("<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\">"
                                "<enc:EncryptedData><enc:CipherData><enc:CipherReference URI=\"OEBPS/text/chapter1.xhtml\"/></enc:CipherData></enc:EncryptedData></encryption>")});
        QVERIFY(writeZip(path, book));
    } else if (name == QLatin1String("empty.txt")) {
        QVERIFY(writeFile(path, QByteArray()));
    } else if (name == QLatin1String("scan.pdf")) {
        // A PDF with one empty section, so it has pages but no text.
        QVERIFY(writePdf(path, {{}}));
    }
    const QString before = w->reText->toPlainText();
    // A failed open must not add the file to the recent list kept in the saved settings.
    const QString recentBefore = m_reader->configDat();
    MessageBoxCatcher boxes;
    w->documentOpener()->open(path);
    // Exactly one box, critical and owned by the window.
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().contains(message), qPrintable(boxes.texts.first()));
    QCOMPARE(boxes.icons.first(), QMessageBox::Critical);
    QCOMPARE(boxes.owners.first(), w);
    QCOMPARE(w->reText->toPlainText(), before);
    QCOMPARE(QString(m_reader->configDat()), recentBefore);
    QVERIFY(w->documentOpener()->file().isEmpty());
}

void TestOpenDocument::cancelKeepsText()
{
    // 300 chapters of 40 paragraphs make the load still run when Cancel is clicked.
    const QString path = writeBook(QStringLiteral("long.epub"), 300, 40);
    const QString before = w->reText->toPlainText();
    w->documentOpener()->open(path);
    // The progress dialog exists as soon as open() returns, so it is looked for without waiting.
    auto *progress = w->findChild<QProgressDialog *>();
    QVERIFY(progress);
    auto *cancel = progress->findChild<QPushButton *>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    cancel->click();
    QTRY_VERIFY(!w->documentOpener()->isOpening());
    QCOMPARE(w->reText->toPlainText(), before);
    QVERIFY2(w->lblFileStatus->text().contains(QLatin1String("cancelled")), qPrintable(w->lblFileStatus->text()));
    // A cancelled load leaves no current file.
    QVERIFY(w->documentOpener()->file().isEmpty());
}

// A box that reports the outcome runs an event loop of its own: the progress box must be
// done by then, or it would come up over the answer, and its Cancel would stop the next load.
void TestOpenDocument::progressBoxGoesBeforeTheAnswer()
{
    const QString path = m_dir.filePath(QStringLiteral("empty.txt"));
    QVERIFY(writeFile(path, QByteArray()));
    QStringList progressLeft;
    bool answered = false;
    QTimer poll;
    // Every 20 ms, for each visible message box, records whether any progress dialog of the window
    // is still visible or has an active timer, then dismisses the box.
    connect(&poll, &QTimer::timeout, this, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            for (QProgressDialog *progress : w->findChildren<QProgressDialog *>()) {
                if (progress->isVisible())
                    progressLeft << QStringLiteral("visible");
                for (QTimer *timer : progress->findChildren<QTimer *>()) {
                    if (timer->isActive())
                        progressLeft << QStringLiteral("timer running");
                }
            }
            box->done(QMessageBox::Ok);
            answered = true;
        }
    });
    poll.start(20);
    // An empty file fails quickly, so the answer box comes up right away.
    w->documentOpener()->open(path);
    QTRY_VERIFY(answered);
    QVERIFY2(progressLeft.isEmpty(), qPrintable(progressLeft.join(QLatin1Char(','))));
}

void TestOpenDocument::longBookShowsProgress()
{
    // 600 chapters of 60 paragraphs keep the load going long enough to measure.
    const QString path = writeBook(QStringLiteral("longer.epub"), 600, 60);
    w->documentOpener()->open(path);
    // QPointer turns null once the dialog is deleted, which the last check relies on.
    const QPointer<QProgressDialog> progress = w->findChild<QProgressDialog *>();
    QVERIFY(progress);
    QCOMPARE(progress->windowModality(), Qt::WindowModal);
    QCOMPARE(progress->labelText(), QStringLiteral("Opening longer.epub..."));
    QVERIFY(progress->findChild<QPushButton *>());
    // The window goes on handling events while the book is read.
    int ticks = 0;
    QTimer clock;
    connect(&clock, &QTimer::timeout, this, [&] {
        if (w->documentOpener()->isOpening())
            ++ticks;
    });
    // Ticks every 10 ms and counts only while the opener is busy. Three ticks or more mean the
    // event loop turned during the load.
    clock.start(10);
    QTRY_VERIFY_WITH_TIMEOUT(!w->documentOpener()->isOpening(), 60000);
    QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
    QVERIFY(w->reText->toPlainText().startsWith(QLatin1String("Chapter 1")));
    // The progress dialog is deleted after the load and does not merely hide.
    QTRY_VERIFY(!progress);
}

void TestOpenDocument::undoBringsBackTheEarlierText()
{
    const QString before = w->reText->toPlainText();
    w->documentOpener()->open(writeBook(QStringLiteral("undo.epub"), 1));
    QTRY_VERIFY(!w->documentOpener()->isOpening());
    QVERIFY(w->reText->toPlainText() != before);
    // Loading a document is one undoable edit of the text area.
    w->reText->undo();
    QCOMPARE(w->reText->toPlainText(), before);
}

void TestOpenDocument::recentFiles()
{
    const QString first = writeBook(QStringLiteral("first.epub"), 1);
    const QString second = writeBook(QStringLiteral("second.epub"), 1);
    w->documentOpener()->open(first);
    QTRY_VERIFY(!w->documentOpener()->isOpening());
    w->documentOpener()->open(second);
    QTRY_VERIFY(!w->documentOpener()->isOpening());
    // Accepts CRLF or LF line endings. The newest file is File1.
    QVERIFY2(m_reader->configDat().contains(("[RecentFiles]\r\nFile1=" + second + "\r\nFile2=" + first).toUtf8())
                 || m_reader->configDat().contains(("[RecentFiles]\nFile1=" + second + "\nFile2=" + first).toUtf8()),
             m_reader->configDat().constData());

    // Emitting aboutToShow rebuilds the menu's entries without showing the menu.
    emit w->documentOpener()->mnuRecentFiles->aboutToShow();
    QList<QAction *> entries = w->documentOpener()->mnuRecentFiles->actions();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0)->data().toString(), second);
    QCOMPARE(entries.at(1)->data().toString(), first);
    // Each entry holds its path as data, and triggering one reopens that file.
    entries.at(1)->trigger();
    QTRY_VERIFY(!w->documentOpener()->isOpening());
    QCOMPARE(w->documentOpener()->file(), first);

    // A file gone since is dropped with a word in the status bar, never a box.
    MessageBoxCatcher boxes;
    QVERIFY(QFile::remove(second));
    emit w->documentOpener()->mnuRecentFiles->aboutToShow();
    // Rebuilding after the file was deleted drops its entry and leaves one.
    QCOMPARE(w->documentOpener()->mnuRecentFiles->actions().size(), 1);
    // The menu is still open: the note outlasts the status tips of the items the mouse passes.
    QStatusTipEvent passing{QString()};
    // Empty status tips, as hovering over an entry and the window would send, must not clear the
    // note in the status label.
    QApplication::sendEvent(w->documentOpener()->mnuRecentFiles->actions().first(), &passing);
    QApplication::sendEvent(w, &passing);
    QVERIFY2(w->lblFileStatus->text().contains(QLatin1String("second.epub is no longer there")), qPrintable(w->lblFileStatus->text()));
    QVERIFY(w->lblFileStatus->isVisible());
    // The vanished file is also removed from the saved recent list.
    QVERIFY(!m_reader->configDat().contains("second.epub"));
    QTest::qWait(100); // a box would have been caught by now
    QVERIFY(boxes.texts.isEmpty());
}

void TestOpenDocument::reopenWithEncoding()
{
    QAction *reopen = w->documentOpener()->mnuReopenWithEncoding->menuAction();
    // Re-opening with an encoding is only offered once a plain text file is open.
    QVERIFY(!reopen->isEnabled());
    const QString path = m_dir.filePath(QStringLiteral("menu.txt"));
    QStringEncoder cp1251("windows-1251");
    // Cyrillic text as Windows-1251 bytes, which the first guess may misread. Choosing the
    // encoding explicitly must show the exact string.
    QVERIFY(writeFile(path, cp1251.encode(QStringLiteral("Меню"))));
    w->documentOpener()->open(path);
    QTRY_VERIFY(!w->documentOpener()->isOpening());
    QVERIFY(reopen->isEnabled());
    const QString guessed = w->reText->toPlainText();

    QAction *cyrillic = nullptr;
    for (QAction *action : w->documentOpener()->mnuReopenWithEncoding->actions()) {
        if (action->text() == QLatin1String("Cyrillic (Windows-1251)"))
            cyrillic = action;
    }
    QVERIFY(cyrillic);
    cyrillic->trigger();
    QTRY_VERIFY(!w->documentOpener()->isOpening());
    QCOMPARE(w->reText->toPlainText(), QStringLiteral("Меню"));
    Q_UNUSED(guessed);

    w->documentOpener()->open(writeBook(QStringLiteral("bookish.epub"), 1));
    QTRY_VERIFY(!w->documentOpener()->isOpening());
    // Opening an EPUB turns the entry off again.
    QVERIFY(!reopen->isEnabled()); // a book's encoding is its own
}

void TestOpenDocument::lockedPdfAsksForItsPassword()
{
    const QString plain = m_dir.filePath(QStringLiteral("open.pdf"));
    QVERIFY(writePdf(plain, {{QStringLiteral("Minutes"), {QStringLiteral("The board met.")}}}));
    const QString locked = m_dir.filePath(QStringLiteral("locked.pdf"));
    QProcess qpdf;
    // Writes an encrypted copy of the plain PDF with a user password, an owner password and a
    // 256-bit key.
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QStringLiteral("secret"), QStringLiteral("owner"),
                                        QStringLiteral("256"), QStringLiteral("--"), plain, locked});
    QVERIFY2(qpdf.waitForFinished() && qpdf.exitCode() == 0, "qpdf (scripts/install-deps.sh installs it) could not encrypt the PDF");

    // Answers the first password prompt wrongly and the second with the password the file was
    // locked with.
    InputDialogCatcher dialogs({QStringLiteral("guess"), QStringLiteral("secret")});
    MessageBoxCatcher boxes;
    w->documentOpener()->open(locked);
    QTRY_VERIFY(w->documentOpener()->file() == locked);
    // Two prompts: the first says the file is password-protected, the second that the password
    // given was wrong. Both hide what is typed.
    QCOMPARE(dialogs.labels.size(), 2);
    QVERIFY2(dialogs.labels.at(0).contains(QLatin1String("protected by a password")), qPrintable(dialogs.labels.at(0)));
    QVERIFY2(dialogs.labels.at(1).contains(QLatin1String("is wrong")), qPrintable(dialogs.labels.at(1)));
    QCOMPARE(dialogs.echoModes, (QList<int>{QLineEdit::Password, QLineEdit::Password}));
    QVERIFY(w->reText->toPlainText().startsWith(QLatin1String("Minutes\nThe board met.")));
    QVERIFY(boxes.texts.isEmpty());
}

void TestOpenDocument::footnotesFollowTheOption_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("withFootnotes");
    QTest::addColumn<QByteArray>("saved");
    // choice is the footnote combo's index. saved is the line the options dialog must write for
    // it.
    QTest::newRow("read after the paragraph") << 0 << true << QByteArray("Footnotes=after\n");
    QTest::newRow("skipped") << 1 << false << QByteArray("Footnotes=skip\n");
}

// A typeset book's pages: running heads, page numbers and footnotes, and sentences
// running on from one page to the next.
void TestOpenDocument::footnotesFollowTheOption()
{
    QFETCH(int, choice);
    QFETCH(bool, withFootnotes);
    QFETCH(QByteArray, saved);
    const QString path = m_dir.filePath(QStringLiteral("harbour.pdf"));
    QVERIFY(writeLaidOutPdf(path, typesetBook(3)));

    TfrmOptions *options = w->frmOptions();
    bool chosen = false;
    // Triggering the Options item runs the dialog's event loop. This zero-delay timer fires inside
    // it, picks the choice and saves, so chosen is already set when trigger() returns.
    QTimer::singleShot(0, options, [&] {
        if (!QTest::qWaitFor([&] { return options->isVisible(); }))
            return;
        options->cbFootnotes->setCurrentIndex(choice);
        options->cmdSave->click();
        chosen = true;
    });
    menuAction(w, QStringLiteral("&File"), QStringLiteral("&Options"))->trigger();
    QVERIFY(chosen);
    QVERIFY(m_reader->configDat().contains(saved));

    openByMenu(path);
    // The footnote after its paragraph, or nowhere; its raised mark and the running heads gone.
    const QString shown = w->reText->toPlainText();
    // With footnotes on, the footnote text follows the end of its paragraph directly. "museum"
    // appears only in that footnote, so it is absent when footnotes are skipped.
    QCOMPARE(shown.contains(QStringLiteral("with some pride.\nThe ledger of day 2 is kept in the town museum.")), withFootnotes);
    QCOMPARE(shown.contains(QStringLiteral("museum")), withFootnotes);
    // A sentence broken across a page must be joined back up, and the running head must not be
    // shown.
    QVERIFY(shown.contains(QStringLiteral("its cargo, and on day 2")));
    QVERIFY(!shown.contains(QStringLiteral("Chapter One: The Harbour")));
}

void TestOpenDocument::openedDocumentIsSpokenWordByWord()
{
    const QString path = m_dir.filePath(QStringLiteral("spoken.docx"));
    QVERIFY(writeZip(path, docxEntries(QStringLiteral("<w:p><w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr><w:r><w:t>Harbour</w:t></w:r></w:p>"
                                                      "<w:p><w:r><w:t>Boats rest at anchor tonight.</w:t></w:r></w:p>"))));
    w->documentOpener()->open(path);
    QTRY_VERIFY(!w->documentOpener()->isOpening());
    menuAction(w, QStringLiteral("&Speak"), QStringLiteral("&Speak"))->trigger();
    // Highlighting reaches "Boats", the paragraph's first word, which shows that speech positions
    // map onto the opened document's text.
    QTRY_COMPARE_WITH_TIMEOUT(w->reText->textCursor().selectedText(), QStringLiteral("Boats"), 15000);
    // Speech is stopped before the test ends.
    menuAction(w, QStringLiteral("&Speak"), QStringLiteral("S&top"))->trigger();
}

LECTERN_TEST_MAIN_APPLICATION(TestOpenDocument, NeedsDisplay | SpeaksWithStandIn)

#include "tst_opendocument.moc"
