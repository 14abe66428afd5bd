/*
 * Tests the speech engine guide window, which shows installspeechengine.htm from the folder it is
 * given. Before each test, init copies the shipped page and logo into a fresh temporary folder
 * that stands for that folder, so a test may rewrite or remove them. PrintingGuide replaces the
 * print dialog: a print either goes to a PDF file, read back with the pdftotext tool, or is
 * cancelled. The other tests cover the page reloading when the window is activated, a missing
 * page, and which dropped files the view accepts before and after the first print.
 */
#include "guidebrowser.h"
#include "testenvironment.h"
#include "tfrmstart.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>

// The guide with its print dialog answered by the test: a PDF printer writing to
// `pdfPath`, or a cancelled dialog when that is empty.
class PrintingGuide : public TfrmStart
{
public:
    PrintingGuide(const QString &exeDir, const QString &pdfPath)
        : TfrmStart(exeDir)
        , m_pdfPath(pdfPath)
    {
    }

    // Counts the calls to printerFromDialog, so a test can see that the print path was reached
    // exactly once.
    int dialogsShown = 0;

protected:
    // Each call is counted. An empty path acts as a cancelled dialog by returning null. Otherwise
    // the member printer, which stays owned by the guide, is set to write a PDF to the path and
    // handed back.
    QPrinter *printerFromDialog() override
    {
        ++dialogsShown;
        if (m_pdfPath.isEmpty())
            return nullptr;
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(m_pdfPath);
        return &m_printer;
    }

private:
    QString m_pdfPath;
    QPrinter m_printer{QPrinter::HighResolution};
};

class TestEngineGuide : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void printedPageHoldsItsText();
    void printFailureIsSilent();
    void activationReloadsThePageAtItsTop();
    void missingPageLeavesAnEmptyView();
    void dropsAreShownOnlyAfterTheFirstPrint_data();
    void dropsAreShownOnlyAfterTheFirstPrint();

private:
    // Copies the shipped guide files into a fresh folder that stands for ExeDir.
    void copyShippedFile(const QString &name);
    void writeFile(const QString &name, const QByteArray &contents);
    void activate(QWidget *window);
    static QString pdfText(const QString &pdfPath);
    static bool dropOn(GuideBrowser *browser, const QString &filePath);

    std::unique_ptr<QTemporaryDir> m_exeDir;
    QString m_folder;
};

void TestEngineGuide::init()
{
    // Assigning a new QTemporaryDir destroys the previous one, which removes its folder by
    // default, so no file carries over between tests.
    m_exeDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_exeDir->isValid());
    // Ends in a slash so that file names can be appended directly.
    m_folder = m_exeDir->path() + QLatin1Char('/');
    copyShippedFile(QStringLiteral("installspeechengine.htm"));
    copyShippedFile(QStringLiteral("guidelogo.png"));
}

void TestEngineGuide::copyShippedFile(const QString &name)
{
    // The shipped files are taken from the binary folder the tests run against, and the message
    // names that folder when a copy fails.
    QVERIFY2(QFile::copy(TestEnvironment::binDir() + name, m_folder + name),
             qPrintable(QStringLiteral("cannot copy %1 from %2").arg(name, TestEnvironment::binDir())));
}

void TestEngineGuide::writeFile(const QString &name, const QByteArray &contents)
{
    // QSaveFile writes to a temporary file and replaces the page only on commit, so the guide
    // never reads a half-written page.
    QSaveFile file(m_folder + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    QVERIFY(file.commit());
}

void TestEngineGuide::activate(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
    // Waits until the window is really active, since activation is what makes the guide reload its
    // page.
    QVERIFY(QTest::qWaitForWindowActive(window));
}

QString TestEngineGuide::pdfText(const QString &pdfPath)
{
    QProcess pdftotext;
    // The "-" argument sends the extracted text to standard output.
    pdftotext.start(QStringLiteral("pdftotext"), {pdfPath, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return QStringLiteral("pdftotext failed: ") + QString::fromLocal8Bit(pdftotext.readAllStandardError());
    // simplified() folds line breaks and repeated spaces into single spaces, so a phrase wrapped
    // across lines in the PDF still matches. On failure, the returned message makes every later
    // contains check fail and shows the cause.
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
}

bool TestEngineGuide::dropOn(GuideBrowser *browser, const QString &filePath)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(filePath)});
    // Both events are aimed at the viewport's center, where the view takes drops.
    const QPoint where = browser->viewport()->rect().center();
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(browser->viewport(), &enter);
    // A refused drag-enter means no drop would follow, so none is sent.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(browser->viewport(), &drop);
    return drop.isAccepted();
}

void TestEngineGuide::printedPageHoldsItsText()
{
    const QString pdfPath = m_folder + QStringLiteral("guide.pdf");
    PrintingGuide guide(m_folder, pdfPath);
    activate(&guide);
    // The page loads after the window is shown, so the test waits for it before printing.
    QTRY_VERIFY(!guide.brwWebBrowser->document()->isEmpty());

    QTest::mouseClick(guide.cmdPrint, Qt::LeftButton);

    QCOMPARE(guide.dialogsShown, 1);
    const QString text = pdfText(pdfPath);
    // Each phrase must appear in the printed text; on a miss the message shows the first 400
    // characters of what was printed.
    for (const char *expected : {"Installing the speech engine for Quellbrook Text to Speech",
                                 "sudo apt install espeak-ng espeak-ng-data libespeak-ng1",
                                 "sudo dnf install espeak-ng", "sudo pacman -S espeak-ng",
                                 "espeak-ng \"Hello, the speech engine is working.\""}) {
        QVERIFY2(text.contains(QLatin1String(expected)),
                 qPrintable(QStringLiteral("\"%1\" not in the printed text: %2").arg(QLatin1String(expected), text.left(400))));
    }
}

void TestEngineGuide::printFailureIsSilent()
{
    // The folder does not exist, so the PDF cannot be written.
    PrintingGuide guide(m_folder, m_folder + QStringLiteral("no such folder/guide.pdf"));
    activate(&guide);
    bool boxShown = false;
    QTimer watcher;
    // Every 10 ms, any visible message box is recorded and closed, so an unwanted box fails the
    // test instead of blocking it.
    connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
                boxShown = true;
                box->close();
            }
        }
    });
    watcher.start(10);

    guide.cmdPrintClick();
    // Gives the print, and any box it might raise, 200 ms to happen.
    QTest::qWait(200);

    QVERIFY(!boxShown);
    QVERIFY(!QFile::exists(m_folder + QStringLiteral("no such folder/guide.pdf")));
    QVERIFY(guide.isVisible());
}

void TestEngineGuide::activationReloadsThePageAtItsTop()
{
    // 300 lines of filler make the page tall enough to scroll.
    const QByteArray filler = QByteArray("<p>Line of text that fills the page.</p>\n").repeated(300);
    writeFile(QStringLiteral("installspeechengine.htm"), "<html><body><h1>First edition</h1>" + filler + "</body></html>");
    TfrmStart guide(m_folder);
    activate(&guide);
    QTRY_VERIFY(guide.brwWebBrowser->toPlainText().contains(QLatin1String("First edition")));
    QScrollBar *scroll = guide.brwWebBrowser->verticalScrollBar();
    QTRY_VERIFY(scroll->maximum() > 0);
    scroll->setValue(scroll->maximum());

    writeFile(QStringLiteral("installspeechengine.htm"), "<html><body><h1>Second edition</h1>" + filler + "</body></html>");
    QWidget other;
    other.resize(200, 100);
    activate(&other);
    // Leaving the guide reloads nothing: the view is still at the bottom.
    QCOMPARE(guide.brwWebBrowser->verticalScrollBar()->value(), scroll->maximum());
    activate(&guide);

    // Checked at once, without waiting: the reload has already happened by the time activate
    // returns.
    QVERIFY(guide.brwWebBrowser->toPlainText().contains(QLatin1String("Second edition")));
    QCOMPARE(scroll->value(), 0);
}

void TestEngineGuide::missingPageLeavesAnEmptyView()
{
    QVERIFY(QFile::remove(m_folder + QStringLiteral("installspeechengine.htm")));
    TfrmStart guide(m_folder);
    activate(&guide);
    // With no page the view stays empty, yet printing is still offered.
    QVERIFY(guide.brwWebBrowser->toPlainText().trimmed().isEmpty());
    QVERIFY(guide.cmdPrint->isEnabled());
}

void TestEngineGuide::dropsAreShownOnlyAfterTheFirstPrint_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contents");
    // The markup column holds a fragment that toHtml must contain after the drop.
    QTest::addColumn<QString>("shownMarkup"); // empty: the file cannot be shown

    QTest::newRow("page") << "notes.htm" << QByteArray("<html><body><p>Dropped page</p></body></html>")
                          << "Dropped page";
    // The expected markup is escaped, so the tags in a text file must be shown as plain characters
    // and not applied.
    QTest::newRow("text") << "notes.txt" << QByteArray("Dropped <b>plain</b> text\n")
                          << "Dropped &lt;b&gt;plain&lt;/b&gt; text";
    // No contents means the shipped logo is dropped, and the markup must then refer to it by name.
    QTest::newRow("picture") << "guidelogo.png" << QByteArray() << "guidelogo.png\"";
    QTest::newRow("binary") << "data.bin" << QByteArray("\x00\x01\x02\xff\xfe", 5) << "";
}

void TestEngineGuide::dropsAreShownOnlyAfterTheFirstPrint()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, contents);
    QFETCH(QString, shownMarkup);
    // The picture row keeps the copied logo as it is.
    if (!contents.isEmpty())
        writeFile(fileName, contents);
    PrintingGuide guide(m_folder, QString());
    activate(&guide);
    const QString guidePage = guide.brwWebBrowser->toHtml();

    // Before any print, even a file the view can show is refused and the page stays unchanged.
    QVERIFY(!dropOn(guide.brwWebBrowser, m_folder + fileName));
    QCOMPARE(guide.brwWebBrowser->toHtml(), guidePage);

    guide.cmdPrintClick(); // the dialog is cancelled
    QCOMPARE(guide.dialogsShown, 1);

    // After a cancelled print, a drop is accepted exactly when its row expects markup.
    QCOMPARE(dropOn(guide.brwWebBrowser, m_folder + fileName), !shownMarkup.isEmpty());
    if (shownMarkup.isEmpty())
        QCOMPARE(guide.brwWebBrowser->toHtml(), guidePage);
    else
        QVERIFY2(guide.brwWebBrowser->toHtml().contains(shownMarkup), qPrintable(guide.brwWebBrowser->toHtml()));
}

LECTERN_TEST_MAIN(TestEngineGuide, NeedsDisplay)

#include "tst_engineguide.moc"
