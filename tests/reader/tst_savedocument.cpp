/*
 * Runs the whole reader through a ReaderFixture: files are opened through its DocumentOpener, the
 * text is changed by cursor, keys, paste or clipboard, and saving goes through the File menu,
 * after which the files are read back as bytes. Dialogs are answered ahead of time:
 * answerFileDialog for the file dialog, and answerQuestion, a timer that polls the top-level
 * widgets for the question about saving and clicks a given button. Each test gets a fresh reader
 * from init with clipboard watching off; cleanup drops it and the count of questions. The files go
 * into one temporary folder shared by all the tests.
 */
#include "documentfixtures.h"
#include "documentopener.h"
#include "documentsaver.h"
#include "filedialoganswer.h"
#include "menuaction.h"
#include "messageboxcatcher.h"
#include "readeractions.h"
#include "readerfixture.h"
#include "smallfilesystem.h"
#include "testenvironment.h"
#include "testfiles.h"
#include "unsavedchanges.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

// File → Save and Save As: the text into a file, plain or with its formatting; what the
// file cannot take is explained and the file stays as it was.
class TestSaveDocument : public QObject
{
    Q_OBJECT

private slots:
    // Watching is switched off so the system clipboard cannot change the text during a test; only
    // the "watch clipboard" row turns it on.
    void init();
    void cleanup();
    void saveRoundTrips_data();
    void saveRoundTrips();
    void fullDiskKeepsTheOldFileAndSaysWhy();
    void saveOfAPdfAsksForAFile();
    void closingAsksOnlyAfterTyping_data();
    void closingAsksOnlyAfterTyping();
    void openingAnotherFileAsksFirst();

private:
    void open(const QString &path);
    void addToText(const QString &text);
    void save(const QString &item);
    // Pastes with the text area's right-click menu, opened by the mouse.
    void pasteFromTheMenu();
    static QByteArray contents(const QString &path);
    bool hasBoldWord(const QString &word) const;
    // Answers the next question with `button` and counts the questions asked.
    void answerQuestion(QMessageBox::StandardButton button);
    // Questions answered since the last cleanup.
    int m_questions = 0;

    QTemporaryDir m_dir;
    std::unique_ptr<ReaderFixture> m_reader;
    TfrmBrowser *w = nullptr;
};

void TestSaveDocument::init()
{
    m_reader = std::make_unique<ReaderFixture>();
    QVERIFY(m_reader->start());
    w = m_reader->window();
    w->chkWatchClipboard->setChecked(false);
}

void TestSaveDocument::cleanup()
{
    m_reader.reset();
    m_questions = 0;
}

// The timer, owned by w, checks every 20 ms and deletes itself at the first visible QMessageBox,
// so each call answers one question; with no box it runs until w goes.
void TestSaveDocument::answerQuestion(QMessageBox::StandardButton button)
{
    auto *poll = new QTimer(w);
    connect(poll, &QTimer::timeout, w, [this, poll, button] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            poll->deleteLater();
            ++m_questions;
            QCOMPARE(box->text(), QStringLiteral("The text was changed. Do you want to save it?"));
            box->button(button)->click();
            return;
        }
    });
    poll->start(20);
}

void TestSaveDocument::open(const QString &path)
{
    w->documentOpener()->open(path);
    // Opening runs while events are processed, so the test waits for it to finish before checking
    // the file reported, which is the absolute path.
    QTRY_VERIFY(!w->documentOpener()->isOpening());
    QCOMPARE(w->documentOpener()->file(), QFileInfo(path).absoluteFilePath());
}

void TestSaveDocument::addToText(const QString &text)
{
    // The text goes straight into the document at its end, with no key events.
    QTextCursor cursor(w->reText->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

void TestSaveDocument::save(const QString &item)
{
    // The File item is found by its text; a wrong text gives a null action.
    menuAction(w, QStringLiteral("&File"), item)->trigger();
}

void TestSaveDocument::pasteFromTheMenu()
{
    bool pasted = false;
    // A zero-time single shot runs once events are processed, which happens while the press is
    // handled; it waits for the popup, triggers each action whose text starts with &Paste, and
    // closes the menu.
    QTimer::singleShot(0, w, [&pasted] {
        if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }))
            return;
        for (QAction *item : QApplication::activePopupWidget()->actions()) {
            if (item->text().startsWith(QLatin1String("&Paste"))) {
                item->trigger();
                pasted = true;
            }
        }
        QApplication::activePopupWidget()->close();
    });
    // As the X11 platform does: the menu is asked for while the press is handled.
    const QPoint click(20, 10);
    QTest::mousePress(w->reText->viewport(), Qt::RightButton, {}, click);
    emit w->reText->customContextMenuRequested(click);
    QTest::mouseRelease(w->reText->viewport(), Qt::RightButton, {}, click);
    // pasted stays false when no popup showed within qWaitFor's time or it had no Paste item.
    QVERIFY(pasted);
}

QByteArray TestSaveDocument::contents(const QString &path)
{
    QFile file(path);
    // An unreadable file gives a marker text, so a failing comparison shows something rather than
    // empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool TestSaveDocument::hasBoldWord(const QString &word) const
{
    // Walks each fragment of each block; a word counts only when a fragment's text is exactly that
    // word, so "tide" must be bold by itself, and any weight from Bold up is taken.
    for (QTextBlock block = w->reText->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text() == word && it.fragment().charFormat().fontWeight() >= QFont::Bold)
                return true;
        }
    }
    return false;
}

void TestSaveDocument::saveRoundTrips_data()
{
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("answer"); // typed into the Save As dialog; none when it must not show
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("formatted");
    // The bytes hold multi-byte UTF-8 sequences, so a plain save must write them back byte for
    // byte, followed by the added words.
    QTest::newRow("plain text back into its file") << "note.txt" << QByteArray("A short note \xc3\xa9t\xc3\xa9, 10\xc2\xa0km.") << "&Save"
                                                   << QString() << "note.txt" << false;
    const QByteArray page("<html><body><h1>Harbour</h1><p>The <b>tide</b> came in.</p></body></html>");
    // Save of an HTML file shows the dialog, and the answer "copy" is saved as copy.html, with the
    // suffix added.
    QTest::newRow("formatting as HTML") << "page.html" << page << "&Save" << "copy" << "copy.html" << true;
    // Save As with copy.txt writes plain text, so "tide" is no longer bold when the file is opened
    // again.
    QTest::newRow("plain text by the suffix chosen") << "page.html" << page << "Save &As…" << "copy.txt" << "copy.txt" << false;
}

// What is saved opens again as it was shown, with its formatting where the file keeps it.
void TestSaveDocument::saveRoundTrips()
{
    QFETCH(QString, opened);
    QFETCH(QByteArray, content);
    QFETCH(QString, item);
    QFETCH(QString, answer);
    QFETCH(QString, saved);
    QFETCH(bool, formatted);
    const QString path = m_dir.filePath(opened);
    QVERIFY(writeFile(path, content));
    open(path);
    addToText(QStringLiteral(" Added later."));
    const QString shown = w->reText->toPlainText();
    if (!answer.isEmpty())
        answerFileDialog(w, m_dir.filePath(answer));
    save(item);
    // SaveDialog1 exists only when a dialog was used: the plain note is saved in place without
    // one.
    QCOMPARE(w->documentSaver()->SaveDialog1 != nullptr, !answer.isEmpty());
    const QString savedPath = m_dir.filePath(saved);
    // On failure the status label's text is shown.
    QVERIFY2(QFile::exists(savedPath), qPrintable(w->lblFileStatus->text()));
    QCOMPARE(w->lblFileStatus->text(), QStringLiteral("Saved %1").arg(savedPath));
    QVERIFY(!w->reText->document()->isModified());
    // Saved elsewhere, the opened file keeps its bytes; saved in place, it gains the added words
    // at its end.
    if (saved != opened)
        QCOMPARE(contents(path), content);
    else
        QCOMPARE(contents(path), content + " Added later.");
    // A plain copy holds exactly the text that was shown.
    if (!formatted && saved != opened)
        QCOMPARE(QString::fromUtf8(contents(savedPath)), shown);

    // Opening the saved file again checks both the text and whether its formatting stayed.
    open(savedPath);
    QCOMPARE(w->reText->toPlainText(), shown);
    QCOMPARE(hasBoldWord(QStringLiteral("tide")), formatted);
}

// The new text is written whole before it replaces the old: a full disk leaves the file
// as it was, and the user is told why.
void TestSaveDocument::fullDiskKeepsTheOldFileAndSaysWhy()
{
    // A 64 KiB file system is mounted for the test; the options give its size and mode.
    SmallFileSystem disk("size=64k,mode=0755");
    if (!disk.isMounted())
        QSKIP("This test mounts a small file system, which needs root (CAP_SYS_ADMIN).");
    const QByteArray original("The first draft.");
    const QString path = disk.filePath(QStringLiteral("draft.txt"));
    QVERIFY(writeFile(path, original));
    open(path);
    // fill() takes up the remaining space, leaving the old file in place.
    QVERIFY(disk.fill());
    // Four hundred copies of a 23-character sentence add about 9200 characters, more than the full
    // disk can take.
    addToText(QStringLiteral(" ") + QString(QStringLiteral("A longer second draft. ")).repeated(400));

    MessageBoxCatcher boxes;
    save(QStringLiteral("&Save"));
    QTRY_COMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.texts.first(), QStringLiteral("Unable to save %1: No space left on device").arg(path));
    QCOMPARE(contents(path), original);
    // Only draft.txt and the filler remain, so no half-written file is left beside the original.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList({QStringLiteral("draft.txt"), QStringLiteral("filler")}));
    // Nothing was saved, so the text stays modified.
    QVERIFY(w->reText->document()->isModified());
}

// A PDF is never overwritten with its text: Save asks for a file, starting in the PDF's
// folder, and saves there from then on.
void TestSaveDocument::saveOfAPdfAsksForAFile()
{
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("papers")));
    const QString pdf = m_dir.filePath(QStringLiteral("papers/tides.pdf"));
    QVERIFY(DocumentFixtures::writePdfLines(pdf, {QStringLiteral("The moon pulls the sea towards it.")}));
    const QByteArray printed = contents(pdf);
    open(pdf);

    QString startedIn;
    QString proposed;
    QTimer poll;
    // Polls the save dialog every 10 ms and records its folder and proposed file the first time it
    // is visible.
    connect(&poll, &QTimer::timeout, w, [&] {
        QFileDialog *dialog = w->documentSaver()->SaveDialog1;
        if (!dialog || !dialog->isVisible() || !startedIn.isEmpty())
            return;
        startedIn = dialog->directory().absolutePath();
        proposed = dialog->selectedFiles().value(0);
    });
    poll.start(10);
    const QString text = m_dir.filePath(QStringLiteral("papers/tides.txt"));
    answerFileDialog(w, text);
    save(QStringLiteral("&Save"));
    // The dialog opens in the PDF's folder and proposes the PDF's name with a .txt suffix.
    QCOMPARE(startedIn, QFileInfo(pdf).absolutePath());
    QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("tides.txt"));
    QCOMPARE(contents(pdf), printed);
    QCOMPARE(QString::fromUtf8(contents(text)), w->reText->toPlainText());

    addToText(QStringLiteral(" It rises twice a day."));
    // The second Save writes to tides.txt, the file chosen before, and the PDF's bytes stay
    // unchanged.
    save(QStringLiteral("&Save"));
    QVERIFY(QString::fromUtf8(contents(text)).endsWith(QStringLiteral("It rises twice a day.")));
    QCOMPARE(contents(pdf), printed);
}

void TestSaveDocument::closingAsksOnlyAfterTyping_data()
{
    // change picks the steps below, answer the button clicked, asked whether a question is
    // expected, and closed whether close() succeeds.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::newRow("typed, cancelled") << "type" << int(QMessageBox::Cancel) << true << false;
    QTest::newRow("typed, discarded") << "type" << int(QMessageBox::Discard) << true << true;
    QTest::newRow("typed into a file, saved") << "open and type" << int(QMessageBox::Save) << true << true;
    // Pasting through the text's menu counts as typing, so it is asked about.
    QTest::newRow("pasted from the text's menu") << "paste from the menu" << int(QMessageBox::Cancel) << true << false;
    QTest::newRow("opened") << "open" << int(QMessageBox::Cancel) << false << true;
    QTest::newRow("clipboard spoken") << "speak clipboard" << int(QMessageBox::Cancel) << false << true;
    QTest::newRow("clipboard watched") << "watch clipboard" << int(QMessageBox::Cancel) << false << true;
}

// Only what the user typed is asked about; the text the program put there (an opened
// file, a copy read from the clipboard) lets the window close at once.
void TestSaveDocument::closingAsksOnlyAfterTyping()
{
    QFETCH(QString, change);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    const QString path = m_dir.filePath(QStringLiteral("letter.txt"));
    QVERIFY(writeFile(path, "Dear reader,"));
    // "open" and "open and type" both open the file first; "type" alone types into the reader's
    // starting text.
    if (change.startsWith(QLatin1String("open")))
        open(path);
    // The suffix test covers both "type" and "open and type".
    if (change.endsWith(QLatin1String("type"))) {
        w->reText->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->reText, QStringLiteral(" thank you"));
    }
    if (change == QLatin1String("paste from the menu")) {
        QApplication::clipboard()->setText(QStringLiteral(" thank you"));
        w->reText->moveCursor(QTextCursor::End);
        pasteFromTheMenu();
    }
    if (change == QLatin1String("speak clipboard")) {
        QApplication::clipboard()->setText(QStringLiteral("A copied line."));
        w->actions()->action(ReaderActions::SpeakClipboard)->trigger();
        QCOMPARE(w->reText->toPlainText(), QStringLiteral("A copied line."));
    }
    if (change == QLatin1String("watch clipboard")) {
        // Copied in another program, as the watcher reads only those.
        w->chkWatchClipboard->setChecked(true);
        QProcess xclip;
        xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
        // xclip must be installed; without it the row fails here.
        QVERIFY2(xclip.waitForStarted(), "xclip is needed to copy as another program");
        xclip.write("A line copied elsewhere.");
        xclip.closeWriteChannel();
        // xclip is given up to five seconds to finish.
        QVERIFY(xclip.waitForFinished(5000));
        QTRY_COMPARE(w->reText->toPlainText(), QStringLiteral("A line copied elsewhere."));
    }
    w->session()->stop();
    // The edited flag and the window's modified mark follow only what the user typed or pasted.
    QCOMPARE(w->unsavedChanges()->isEdited(), asked);
    QCOMPARE(w->isWindowModified(), asked);

    // The answer is armed before close(), since the question is asked inside that call and its
    // answer decides what close() returns.
    answerQuestion(QMessageBox::StandardButton(answer));
    QCOMPARE(w->close(), closed);
    // One question when asked, none otherwise.
    QCOMPARE(m_questions, int(asked));
    QCOMPARE(w->isVisible(), !closed);
    // Save on closing writes the typed words into the opened file.
    if (change == QLatin1String("open and type"))
        QCOMPARE(contents(path), QByteArray("Dear reader, thank you"));
    if (!closed)
        QVERIFY(w->reText->toPlainText().endsWith(QStringLiteral(" thank you")));
    // Let the window go without asking again.
    w->reText->document()->setModified(false);
}

// Cancelled, the typed text stays in place of the document that was opened.
void TestSaveDocument::openingAnotherFileAsksFirst()
{
    const QString path = m_dir.filePath(QStringLiteral("other.txt"));
    QVERIFY(writeFile(path, "Another text."));
    QTest::keyClicks(w->reText, QStringLiteral("Typed first. "));
    const QString typed = w->reText->toPlainText();
    // Cancel refuses the open, so the typed text stays and the opener reports no file.
    answerQuestion(QMessageBox::Cancel);
    w->documentOpener()->open(path);
    QTRY_VERIFY(!w->documentOpener()->isOpening());
    QCOMPARE(m_questions, 1);
    QCOMPARE(w->reText->toPlainText(), typed);
    QCOMPARE(w->documentOpener()->file(), QString());

    // Discard lets the open go ahead, after one more question.
    answerQuestion(QMessageBox::Discard);
    open(path);
    QCOMPARE(m_questions, 2);
    QCOMPARE(w->reText->toPlainText(), QStringLiteral("Another text."));
}

LECTERN_TEST_MAIN_APPLICATION(TestSaveDocument, NeedsDisplay | SpeaksWithStandIn)

#include "tst_savedocument.moc"
