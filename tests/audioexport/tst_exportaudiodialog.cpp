#include "exportaudiodialog.h"
#include "ffprobe.h"
#include "messageboxcatcher.h"
#include "testenvironment.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

const QString Text = QStringLiteral("Words to keep. They are spoken into a file.\n\n\nA second part, with its own chapter mark.\n");

QString firstVoice()
{
    // The reader's default: the first American English voice espeak-ng has.
    return QStringLiteral("eSpeak NG English (America)");
}

QString readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestExportAudioDialog : public QObject
{
    Q_OBJECT

private slots:
    void exports();
    void cancelLeavesNothing();
    void failureSaysWhy();
    void savesWhereAFolderIs();
};

// The text goes into the file chosen, with its subtitles, while the window stays responsive.
void TestExportAudioDialog::exports()
{
    QTemporaryDir dir;
    MessageBoxCatcher boxes;
    ExportAudioDialog dialog(TestEnvironment::binDir(), Text, QStringLiteral("Kept words"), firstVoice(), 0, 100);
    dialog.show();
    auto *format = dialog.findChildren<QComboBox *>().at(0);
    format->setCurrentIndex(format->findData(QStringLiteral("opus")));
    auto *subtitles = dialog.findChildren<QComboBox *>().at(2);
    subtitles->setCurrentIndex(subtitles->findData(QStringLiteral("srt")));
    dialog.setOutput(dir.filePath(QStringLiteral("kept.mp3")));
    QSignalSpy finished(&dialog, &ExportAudioDialog::exportFinished);
    dialog.startExport();
    QVERIFY(dialog.isExporting());
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().first().toString(), QString());
    QCOMPARE(boxes.texts, QStringList());
    QCOMPARE(dialog.findChild<QProgressBar *>()->value(), 100);
    // The format chosen gave the file its extension.
    const QJsonObject probe = ffprobe(dir.filePath(QStringLiteral("kept.opus")));
    QCOMPARE(ffprobeTags(probe).value(QStringLiteral("title")).toString(), QStringLiteral("Kept words"));
    QCOMPARE(probe.value(QStringLiteral("chapters")).toArray().size(), 2);
    QVERIFY(readAll(dir.filePath(QStringLiteral("kept.srt"))).contains(QStringLiteral("\nWords to keep.\n")));
}

// Cancel stops the export: the file it would have replaced stays as it was, and nothing else is left.
void TestExportAudioDialog::cancelLeavesNothing()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("long.mp3"));
    QFile old(fileName);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the old file");
    old.close();

    MessageBoxCatcher boxes;
    ExportAudioDialog dialog(TestEnvironment::binDir(), Text.repeated(200), QString(), firstVoice(), 0, 100);
    dialog.show();
    dialog.setOutput(fileName);
    QSignalSpy finished(&dialog, &ExportAudioDialog::exportFinished);
    dialog.startExport();
    auto *progress = dialog.findChild<QProgressBar *>();
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 30000);
    dialog.reject(); // Escape or the Cancel button while exporting
    QVERIFY(dialog.isVisible());
    QVERIFY(finished.wait(30000));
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
    dialog.setOutput(dir.filePath(QStringLiteral("missing folder/speech.mp3")));
    QSignalSpy finished(&dialog, &ExportAudioDialog::exportFinished);
    dialog.startExport();
    QVERIFY(finished.wait(30000));
    const QString error = finished.first().first().toString();
    QVERIFY2(error.startsWith(QStringLiteral("The audio could not be exported: Cannot create the file ")), qPrintable(error));
    QTRY_COMPARE(boxes.texts, QStringList{error});
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// Without a music folder the file is offered in the home folder, where it can be saved.
void TestExportAudioDialog::savesWhereAFolderIs()
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    ExportAudioDialog dialog(TestEnvironment::binDir(), Text, QStringLiteral("Kept"), firstVoice(), 0, 100);
    qputenv("HOME", oldHome);
    const QString offered = dialog.findChild<QLineEdit *>()->text();
    QCOMPARE(offered, QDir(home.path()).filePath(QStringLiteral("Kept.mp3")));
}

LECTERN_TEST_MAIN_APPLICATION(TestExportAudioDialog, NeedsDisplay)

#include "tst_exportaudiodialog.moc"
