#include "canaryfiles.h"
#include "documentimport.h"
#include "documentopener.h"
#include "hostiledocuments.h"
#include "importprogress.h"
#include "lecternerror.h"
#include "messageboxcatcher.h"
#include "readerfixture.h"
#include "sealedtextdocument.h"
#include "testenvironment.h"
#include "testfiles.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>
#include <memory>

// Documents made to harm whatever opens them, through the import the programs share, the
// converter and the reader: each is refused with its cause or opens as a harmless
// document, no file, pipe or device it names is opened, and a refusal ends no process
// and changes no text. How long each takes and how much memory it needs are measured in
// bench/documents; the test's own time limit stops one that would hang.
class TestHostileDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sharedImport_data();
    void sharedImport();
    void converter_data();
    void converter();
    void converterGoesOnWithTheOthers();
    void reader_data();
    void reader();

private:
    void documents();

    QTemporaryDir m_dir;
    std::unique_ptr<CanaryFiles> m_canaries;
    QList<HostileDocuments::Document> m_documents;
};

void TestHostileDocuments::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_canaries = std::make_unique<CanaryFiles>(m_dir.path());
    QVERIFY(m_canaries->isReady());
    m_documents = HostileDocuments::write(m_dir.path());
    QVERIFY(!m_documents.isEmpty());
    // Names relative to a document are looked for where the programs run.
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestHostileDocuments::documents()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("longToSpeak");
    for (const HostileDocuments::Document &document : std::as_const(m_documents))
        QTest::newRow(qPrintable(document.name)) << document.path << document.error << document.longToSpeak;
}

void TestHostileDocuments::sharedImport_data()
{
    documents();
}

void TestHostileDocuments::sharedImport()
{
    QFETCH(QString, path);
    QFETCH(QString, error);
    QString message;
    try {
        ImportProgress progress;
        const DocumentImport import = DocumentImport::run(path, ImportOptions(), progress);
        SealedTextDocument text;
        import.document.fill(text);
        // Drawn as the text area draws it: pictures and backgrounds are looked up then.
        QImage page(600, 800, QImage::Format_RGB32);
        QPainter painter(&page);
        text.drawContents(&painter);
    } catch (const LecternError &refusal) {
        message = refusal.message();
    }
    if (error.isEmpty())
        QVERIFY2(message.isEmpty(), qPrintable(message));
    else
        QVERIFY2(message.contains(error), qPrintable(message));
    QCOMPARE(m_canaries->opened(), QStringList());
}

void TestHostileDocuments::converter_data()
{
    documents();
}

void TestHostileDocuments::converter()
{
    QFETCH(QString, path);
    QFETCH(QString, error);
    QFETCH(bool, longToSpeak);
    if (longToSpeak)
        QSKIP("Its text would take hours to speak; the shared import is tested with it");
    const QString output = m_dir.filePath(QStringLiteral("spoken.wav"));
    QFile::remove(output);
    QProcess converter;
    converter.setWorkingDirectory(m_dir.path());
    converter.start(TestEnvironment::binDir() + QStringLiteral("lectern-export"),
                    {QStringLiteral("--format"), QStringLiteral("wav"), QStringLiteral("-o"), output, QStringLiteral("--"), path});
    QVERIFY(converter.waitForFinished(120000));
    QCOMPARE(converter.exitStatus(), QProcess::NormalExit);
    const QString errors = QString::fromLocal8Bit(converter.readAllStandardError());
    if (error.isEmpty()) {
        QVERIFY2(converter.exitCode() == 0, qPrintable(errors));
        QVERIFY(QFileInfo(output).size() > 0);
    } else {
        QCOMPARE(converter.exitCode(), 1);
        QVERIFY2(errors.contains(error), qPrintable(errors));
        QVERIFY(!QFileInfo::exists(output));
    }
    QCOMPARE(m_canaries->opened(), QStringList());
}

// Given with good inputs, each refused one is reported and the good ones are converted.
void TestHostileDocuments::converterGoesOnWithTheOthers()
{
    const QString out = m_dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("out")));
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("first.txt")), "The first good text."));
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("last.txt")), "The last good text."));
    QStringList arguments{QStringLiteral("-j"), QStringLiteral("2"), QStringLiteral("--format"), QStringLiteral("wav"),
                          QStringLiteral("-o"), out, QStringLiteral("--"), m_dir.filePath(QStringLiteral("first.txt"))};
    QStringList refused;
    for (const HostileDocuments::Document &document : std::as_const(m_documents)) {
        if (!document.error.isEmpty()) {
            arguments << document.path;
            refused << document.path;
        }
    }
    arguments << m_dir.filePath(QStringLiteral("last.txt"));
    QProcess converter;
    converter.setWorkingDirectory(m_dir.path());
    converter.start(TestEnvironment::binDir() + QStringLiteral("lectern-export"), arguments);
    QVERIFY(converter.waitForFinished(300000));
    QCOMPARE(converter.exitStatus(), QProcess::NormalExit);
    QCOMPARE(converter.exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(converter.readAllStandardError());
    for (const QString &path : std::as_const(refused))
        QVERIFY2(errors.contains(QStringLiteral("lectern-export: %1: ").arg(path)), qPrintable(path + QLatin1Char('\n') + errors));
    QVERIFY(QFileInfo(QDir(out).filePath(QStringLiteral("first.wav"))).size() > 0);
    QVERIFY(QFileInfo(QDir(out).filePath(QStringLiteral("last.wav"))).size() > 0);
    QCOMPARE(m_canaries->opened(), QStringList());
}

void TestHostileDocuments::reader_data()
{
    documents();
}

void TestHostileDocuments::reader()
{
    QFETCH(QString, path);
    QFETCH(QString, error);
    ReaderFixture reader;
    QVERIFY(reader.start());
    TfrmBrowser *w = reader.window();
    w->chkWatchClipboard->setChecked(false);
    const QString before = w->reText->toPlainText();
    MessageBoxCatcher boxes;
    w->documentOpener()->open(path);
    // Only a guard against a hang, short of the test function's own limit: each of the
    // 10,000-page PDF's blank pages is drawn small to see that it is blank, which takes
    // 10 s in a plain build and 90 s with the sanitizers on a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(!w->documentOpener()->isOpening(), 115000);
    if (error.isEmpty()) {
        QCOMPARE(w->documentOpener()->file(), QFileInfo(path).absoluteFilePath());
        // Drawn as the user sees it, pictures and backgrounds and all.
        QVERIFY(!w->reText->viewport()->grab().isNull());
        QCOMPARE(boxes.texts, QStringList());
    } else {
        QTRY_COMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(error), qPrintable(boxes.texts.first()));
        QCOMPARE(w->reText->toPlainText(), before);
    }
    QCOMPARE(m_canaries->opened(), QStringList());
}

LECTERN_TEST_MAIN(TestHostileDocuments, NeedsDisplay | NeedsAudio)
#include "tst_hostiledocuments.moc"
