/*
 * Tests for the audio export dialog: each case builds an ExportAudioDialog, picks a format,
 * chapter split, subtitles or voice through its child widgets found by object name, sets an output
 * and calls startExport. Each case waits on the exportFinished signal, whose first argument is
 * empty on success and holds the shown error otherwise, then checks the files left on disk with
 * ffprobe, epubcheck or a directory listing. MessageBoxCatcher collects any message box text, so a
 * quiet success shows up as an empty list. One case drives the whole reader window to export a
 * real opened document.
 */
#include "audiorenderer.h"
#include "documentopener.h"
#include "enginevoices.h"
#include "epubcheck.h"
#include "exportaudiodialog.h"
#include "exportformat.h"
#include "ffprobe.h"
#include "menuaction.h"
#include "messageboxcatcher.h"
#include "readerfixture.h"
#include "smallfilesystem.h"
#include "testenvironment.h"
#include "testfiles.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// Two parts separated by blank lines, which the tests expect to become two chapters; its first
// line is also the first chapter's name and the first subtitle.
const QString Text = QStringLiteral("Words to keep. They are spoken into a file.\n\n\nA second part, with its own chapter mark.\n");

QString firstVoice()
{
    // The reader's default: the first American English voice espeak-ng has.
    return EngineVoices::Espeak;
}

// A file that is missing or cannot be opened reads as an empty string, so a comparison with the
// expected text fails instead of the test stopping.
QString readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Each slot builds its own dialog and temporary folders, so the cases do not depend on their
// order.
class TestExportAudioDialog : public QObject
{
    Q_OBJECT

private slots:
    void exports();
    void exportsReadAlongBook();
    void cancelLeavesNothing();
    void failureSaysWhy();
    void serviceVoiceIsGreyedWithItsReason();
    void savesWhereAFolderIs();
    void chaptersFollowTheReadersHeadings_data();
    void chaptersFollowTheReadersHeadings();
    void fullDiskIsNeverSaved_data();
    void fullDiskIsNeverSaved();
};

// The text goes into the file chosen, with its subtitles, while the window stays responsive.
void TestExportAudioDialog::exports()
{
    QTemporaryDir dir;
    MessageBoxCatcher boxes;
    ExportAudioDialog dialog(TestEnvironment::binDir(), Text, QStringLiteral("Kept words"), firstVoice(), 0, 100);
    dialog.show();
    auto *format = dialog.findChild<QComboBox *>(QStringLiteral("format"));
    format->setCurrentIndex(format->findData(QStringLiteral("opus")));
    auto *subtitles = dialog.findChild<QComboBox *>(QStringLiteral("subtitles"));
    subtitles->setCurrentIndex(subtitles->findData(QStringLiteral("srt")));
    // The .mp3 given here is not what gets written: the chosen opus format replaces the extension.
    dialog.setOutput(dir.filePath(QStringLiteral("kept.mp3")));
    QSignalSpy finished(&dialog, &ExportAudioDialog::exportFinished);
    dialog.startExport();
    // Still exporting right after startExport returns, so the work runs without blocking the event
    // loop that QSignalSpy::wait spins.
    QVERIFY(dialog.isExporting());
    QVERIFY(finished.wait(60000));
    // An empty error string is how exportFinished reports success.
    QCOMPARE(finished.first().first().toString(), QString());
    QCOMPARE(boxes.texts, QStringList());
    QCOMPARE(dialog.findChild<QProgressBar *>()->value(), 100);
    // The format chosen gave the file its extension.
    const QJsonObject probe = ffprobe(dir.filePath(QStringLiteral("kept.opus")));
    QCOMPARE(ffprobeTags(probe).value(QStringLiteral("title")).toString(), QStringLiteral("Kept words"));
    // One chapter per part of Text.
    QCOMPARE(probe.value(QStringLiteral("chapters")).toArray().size(), 2);
    QVERIFY(readAll(dir.filePath(QStringLiteral("kept.srt"))).contains(QStringLiteral("\nWords to keep.\n")));
}

// The read-along book is one file with its own timing: chapters and subtitles are not offered.
void TestExportAudioDialog::exportsReadAlongBook()
{
    QTemporaryDir dir;
    MessageBoxCatcher boxes;
    ExportAudioDialog dialog(TestEnvironment::binDir(), Text, QStringLiteral("Kept words"), firstVoice(), 0, 100);
    dialog.show();
    auto *chapters = dialog.findChild<QComboBox *>(QStringLiteral("chapters"));
    auto *subtitles = dialog.findChild<QComboBox *>(QStringLiteral("subtitles"));
    // A chapter split and SRT subtitles are chosen first, so the test shows that picking EPUB
    // disables both and that they stay disabled during and after the export.
    chapters->setCurrentIndex(1);
    subtitles->setCurrentIndex(subtitles->findData(QStringLiteral("srt")));
    auto *format = dialog.findChild<QComboBox *>(QStringLiteral("format"));
    format->setCurrentIndex(format->findData(QStringLiteral("epub")));
    QCOMPARE(format->currentText(), QStringLiteral("EPUB 3 with read-along audio"));
    QVERIFY(!chapters->isEnabled());
    QVERIFY(!subtitles->isEnabled());
    dialog.setOutput(dir.filePath(QStringLiteral("kept.mp3")));
    QSignalSpy finished(&dialog, &ExportAudioDialog::exportFinished);
    dialog.startExport();
    QVERIFY(!chapters->isEnabled());
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first().toString(), QString());
    QCOMPARE(boxes.texts, QStringList());
    QVERIFY(!chapters->isEnabled());
    // Listing hidden files too shows that no temporary or subtitle file is left beside the book.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.epub")});
    QCOMPARE(epubcheckErrors(dir.filePath(QStringLiteral("kept.epub"))), QStringList());
}

// Cancel stops the export: the file it would have replaced stays as it was, and nothing else is left.
void TestExportAudioDialog::cancelLeavesNothing()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("long.mp3"));
    QVERIFY(writeFile(fileName, "the old file"));

    MessageBoxCatcher boxes;
    // Two hundred copies of the text make the export long enough to cancel part way.
    ExportAudioDialog dialog(TestEnvironment::binDir(), Text.repeated(200), QString(), firstVoice(), 0, 100);
    dialog.show();
    dialog.setOutput(fileName);
    QSignalSpy finished(&dialog, &ExportAudioDialog::exportFinished);
    dialog.startExport();
    auto *progress = dialog.findChild<QProgressBar *>();
    // Waiting for some progress makes the cancel land during the export rather than before it
    // starts.
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 30000);
    // While exporting, reject cancels the export instead of closing the window.
    dialog.reject(); // Escape or the Cancel button while exporting
    QVERIFY(dialog.isVisible());
    QVERIFY(finished.wait(30000));
    // A cancel finishes with an empty error, like a success, so no error box is shown.
    QCOMPARE(finished.first().first().toString(), QString());
    QVERIFY(!dialog.isExporting());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("long.mp3")});
    QCOMPARE(readAll(fileName), QStringLiteral("the old file"));
}

void TestExportAudioDialog::failureSaysWhy()
{
    QTemporaryDir dir;
    MessageBoxCatcher boxes;
    ExportAudioDialog dialog(TestEnvironment::binDir(), Text, QString(), firstVoice(), 0, 100);
    dialog.show();
    // The folder does not exist, so creating the output file fails.
    dialog.setOutput(dir.filePath(QStringLiteral("missing folder/speech.mp3")));
    QSignalSpy finished(&dialog, &ExportAudioDialog::exportFinished);
    dialog.startExport();
    QVERIFY(finished.wait(30000));
    const QString error = finished.first().first().toString();
    QVERIFY2(error.startsWith(QStringLiteral("The audio could not be exported: Cannot create the file ")), qPrintable(error));
    QTRY_COMPARE(boxes.texts, QStringList{error});
    // AllEntries also catches a folder, so the export must not create the missing folder either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // A long cause wraps: the window keeps its width.
    QVERIFY2(dialog.width() < 560, qPrintable(QString::number(dialog.width())));
}

// A voice that only speaks aloud is offered greyed, with the reason; chosen, Export waits
// for another voice instead of failing after the click.
void TestExportAudioDialog::serviceVoiceIsGreyedWithItsReason()
{
    // The service lists its voices a few seconds after the engines start.
    QVERIFY(QTest::qWaitFor([] {
        // Polled until the Speech Dispatcher voice is listed, since the dialog can only grey out a
        // voice it can see.
        const SpObjectTokens voices = AudioRenderer::voices();
        return std::any_of(voices.cbegin(), voices.cend(), [](const SpObjectTokenPtr &voice) { return voice->Id() == EngineVoices::Speechd; });
    }, 30000));
    QTemporaryDir dir;
    ExportAudioDialog dialog(TestEnvironment::binDir(), Text, QStringLiteral("Aloud"), EngineVoices::Speechd, 0, 100);
    dialog.setOutput(dir.filePath(QStringLiteral("aloud.mp3")));
    dialog.show();
    auto *voice = dialog.findChild<QComboBox *>(QStringLiteral("voice"));
    auto *note = dialog.findChild<QLabel *>(QStringLiteral("voiceNote"));
    auto *exportButton = dialog.findChild<QPushButton *>(QStringLiteral("export"));
    // The service voice stays selected, shown by its display name, even though it is greyed.
    QCOMPARE(voice->currentText(), QStringLiteral("English (America) (en-US, espeak-ng)"));
    const auto *items = qobject_cast<QStandardItemModel *>(voice->model());
    for (int row = 0; row < voice->count(); ++row) {
        // The engine name sits in the accessible description role; each service row must be
        // disabled and carry a tooltip, and every other row must be enabled with none.
        const bool service = voice->itemData(row, Qt::AccessibleDescriptionRole).toString() == QLatin1String("Speech Dispatcher");
        QCOMPARE(items->item(row)->isEnabled(), !service);
        QCOMPARE(items->item(row)->toolTip().isEmpty(), !service);
    }
    QVERIFY(note->isVisible());
    QVERIFY2(note->text().startsWith(QStringLiteral("English (America) (en-US, espeak-ng): Speaks aloud only")), qPrintable(note->text()));
    // The note gives the reason in plain words, without the command-line detail.
    QVERIFY(!note->text().contains(QLatin1String("--list-voices")));
    QVERIFY(!exportButton->isEnabled());
    // With the greyed voice selected, startExport does nothing rather than failing later.
    dialog.startExport();
    QVERIFY(!dialog.isExporting());
    QVERIFY2(dialog.width() < 560, qPrintable(QString::number(dialog.width())));

    // Choosing the espeak-ng engine's own voice hides the note and enables Export.
    voice->setCurrentIndex(voice->findText(QStringLiteral("eSpeak NG English (America)")));
    QVERIFY(!note->isVisible());
    QVERIFY(exportButton->isEnabled());
    QSignalSpy finished(&dialog, &ExportAudioDialog::exportFinished);
    dialog.startExport();
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first().toString(), QString());
    // The voice's name is written into the file's artist tag.
    QCOMPARE(ffprobeTags(ffprobe(dir.filePath(QStringLiteral("aloud.mp3")))).value(QStringLiteral("artist")).toString(),
             QStringLiteral("eSpeak NG English (America)"));
}

// Without a music folder the file is offered in the home folder, where it can be saved.
void TestExportAudioDialog::savesWhereAFolderIs()
{
    QTemporaryDir home;
    // HOME is swapped only around the constructor, which is where the offered path is worked out,
    // and restored before any check so a failing compare cannot leave it changed for later cases.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    ExportAudioDialog dialog(TestEnvironment::binDir(), Text, QStringLiteral("Kept"), firstVoice(), 0, 100);
    qputenv("HOME", oldHome);
    const QString offered = dialog.findChild<QLineEdit *>()->text();
    // The title "Kept" plus the default mp3 extension, placed directly in the temporary home.
    QCOMPARE(offered, QDir(home.path()).filePath(QStringLiteral("Kept.mp3")));
}

void TestExportAudioDialog::chaptersFollowTheReadersHeadings_data()
{
    QTest::addColumn<QString>("editedHeading"); // the new text of the last heading; none when empty
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("title"); // offered in the window, and the file's name

    // Opened unchanged, the title comes from the HTML title and each file from its heading,
    // numbered from 01.
    QTest::newRow("as opened") << QString()
                               << QStringList{QStringLiteral("01 - Tides.wav"), QStringLiteral("02 - Low Water.wav"),
                                              QStringLiteral("03 - High Water.wav")}
                               << QStringLiteral("Tide Table");
    // After an edit the title comes from the opening words of the text, "Tides Low Water The sand
    // lies bare. Gulls", cut short with an ellipsis, and the last file takes the new heading.
    QTest::newRow("heading edited") << QStringLiteral("Slack Water")
                                    << QStringList{QStringLiteral("01 - Tides.wav"), QStringLiteral("02 - Low Water.wav"),
                                                   QStringLiteral("03 - Slack Water.wav")}
                                    << QStringLiteral("Tides Low Water The sand lies bare. Gulls…");
}

// A document opened in the reader exports one file per heading, named after it, as the
// headings read in the window when the export starts.
void TestExportAudioDialog::chaptersFollowTheReadersHeadings()
{
    QFETCH(QString, editedHeading);
    QFETCH(QStringList, files);
    QFETCH(QString, title);
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("tides.html"));
    QVERIFY(writeFile(document, "<html><head><title>Tide Table</title></head><body><h1>Tides</h1>"
                                "<h2>Low Water</h2><p>The sand lies bare.</p><p>Gulls walk on it.</p>"
                                "<h2>High Water</h2><p>The sea comes back.</p></body></html>"));

    ReaderFixture reader;
    // The reader runs the converter from its own folder.
    QVERIFY(QFile::link(TestEnvironment::binDir() + QStringLiteral("lectern-export"),
                        reader.exeDir() + QStringLiteral("lectern-export")));
    QVERIFY(reader.start());
    TfrmBrowser *w = reader.window();
    w->documentOpener()->open(document);
    // Opening runs in the background; the edit and export must wait until it ends.
    QTRY_VERIFY(!w->documentOpener()->isOpening());
    QCOMPARE(w->documentOpener()->file(), document);
    if (!editedHeading.isEmpty()) {
        // The cursor starts at the block holding "High Water"; selecting to the block's end and
        // inserting replaces the whole heading, so "High Water" becomes "Slack Water".
        QTextCursor cursor(w->reText->document()->findBlock(int(w->reText->toPlainText().indexOf(QStringLiteral("High Water")))));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(editedHeading);
    }

    MessageBoxCatcher boxes;
    menuAction(w, QStringLiteral("&File"), QStringLiteral("Export &Audio…"))->trigger();
    auto *dialog = w->findChild<ExportAudioDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("title"))->text(), title);
    // The offered file's name without its extension matches the title.
    QCOMPARE(QFileInfo(dialog->findChild<QLineEdit *>()->text()).completeBaseName(), title);
    auto *format = dialog->findChild<QComboBox *>(QStringLiteral("format"));
    format->setCurrentIndex(format->findData(QStringLiteral("wav")));
    dialog->findChild<QComboBox *>(QStringLiteral("chapters"))->setCurrentIndex(1); // one file per chapter
    const QString folder = dir.filePath(QStringLiteral("tides"));
    // With one file per chapter the output is a folder, created by the export.
    dialog->setOutput(folder);
    QSignalSpy finished(dialog, &ExportAudioDialog::exportFinished);
    dialog->startExport();
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first().toString(), QString());
    QCOMPARE(boxes.texts, QStringList());
    // Sorted by name, so the 01, 02, 03 prefixes give the chapter order.
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), files);
}

void TestExportAudioDialog::fullDiskIsNeverSaved_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("split");
    QTest::addColumn<bool>("fullBefore"); // else the disk fills while the audio is written

    // Every format runs both as one file and split per chapter, each with the disk full before the
    // export and filling during it.
    for (const ExportFormat &format : ExportFormat::all()) {
        for (const bool split : {false, true}) {
            for (const bool fullBefore : {true, false}) {
                QTest::addRow("%s, %s, %s", qPrintable(format.name()), split ? "per chapter" : "one file",
                              fullBefore ? "full before" : "full mid-write")
                    << format.name() << split << fullBefore;
            }
        }
    }
}

// An export onto a disk that fills says why it failed, never "Saved", and the file it
// would have replaced stays as it was.
void TestExportAudioDialog::fullDiskIsNeverSaved()
{
    QFETCH(QString, format);
    QFETCH(bool, split);
    QFETCH(bool, fullBefore);
    // A 64 KiB file system, small enough for any export to fill.
    SmallFileSystem disk("size=64k,mode=0755");
    if (!disk.isMounted())
        QSKIP("This case mounts a small file system, which needs root (CAP_SYS_ADMIN).");
    // When split, the output is the folder "speech"; otherwise "speech." plus the format, such as
    // "speech.wav".
    const QString output = disk.filePath(split ? QStringLiteral("speech") : QStringLiteral("speech.") + format);
    // When split, the file that must survive is the first chapter's file inside that folder, named
    // after the first line of Text with the format as its suffix.
    const QString old = split ? QStringLiteral("%1/01 - Words to keep. They are spoken into a file.%2").arg(output, format) : output;
    QVERIFY(QDir().mkpath(QFileInfo(old).path()));
    QVERIFY(writeFile(old, "the old file"));
    // The old file is written first, so it fits on the disk before the filler takes the rest.
    if (fullBefore)
        QVERIFY(disk.fill());

    MessageBoxCatcher boxes;
    // Well over the small disk in every format.
    ExportAudioDialog dialog(TestEnvironment::binDir(), Text.repeated(12), QString(), firstVoice(), 0, 100);
    dialog.show();
    auto *formats = dialog.findChild<QComboBox *>(QStringLiteral("format"));
    formats->setCurrentIndex(formats->findData(format));
    dialog.findChild<QComboBox *>(QStringLiteral("chapters"))->setCurrentIndex(split ? 1 : 0);
    dialog.setOutput(output);
    QSignalSpy finished(&dialog, &ExportAudioDialog::exportFinished);
    dialog.startExport();
    QVERIFY(finished.wait(60000));
    const QString error = finished.first().first().toString();
    // The error names the output path, the folder when split.
    QVERIFY2(error.startsWith(QStringLiteral("The audio could not be exported: Cannot write %1").arg(output)), qPrintable(error));
    // The operating system's reason is passed through at the end.
    QVERIFY2(error.endsWith(QLatin1String(": No space left on device")), qPrintable(error));
    QTRY_COMPARE(boxes.texts, QStringList{error});
    // No label in the dialog may claim the file was saved.
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        QVERIFY2(!label->text().startsWith(QLatin1String("Saved")), qPrintable(label->text()));
    QCOMPARE(readAll(old), QStringLiteral("the old file"));
    QStringList kept{QFileInfo(old).fileName()};
    // The filler lies at the disk's root; when split, the listing is of the speech folder, so the
    // filler only shows for a single file.
    if (fullBefore && !split)
        kept.prepend(QStringLiteral("filler")); // what fills the disk
    QCOMPARE(QDir(QFileInfo(old).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), kept);
}

LECTERN_TEST_MAIN_APPLICATION(TestExportAudioDialog, NeedsDisplay)

#include "tst_exportaudiodialog.moc"
