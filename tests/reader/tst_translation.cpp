/*
 * Runs the reader under a German locale and checks the translated text of the menus with their
 * shortcuts, the options window's title and tabs, the export dialog's title, and the shipped
 * toolbar page. One ReaderFixture is started in initTestCase() and shared by every test, so the
 * last test's navigation to its own page changes the strip for anything that runs after it. A page
 * written by the user keeps "Read it" and "Help" as written, while "Stop" on stop.cmd is shown as
 * "Stopp".
 */
#include "exportaudiodialog.h"
#include "menuaction.h"
#include "readerfixture.h"
#include "testenvironment.h"
#include "tfrmoptions.h"
#include "webbrowser.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>

// Started with LANG=de_DE.UTF-8 (see CMakeLists.txt), the reader speaks German on screen.
class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void menusAreGerman_data();
    void menusAreGerman();
    void optionsAreGerman();
    void exportDialogIsGerman();
    void toolbarPageIsGerman();
    void toolbarKeepsTheUsersOwnLabels();

private:
    ReaderFixture m_reader;
};

void TestTranslation::initTestCase()
{
    // Checked first, so that English text in the later tests is not mistaken for missing
    // translations.
    QCOMPARE(QLocale().language(), QLocale::German);
    QVERIFY(m_reader.start());
}

// Titles keep their "&" mnemonic markers as the menus hold them; an empty QKeySequence means the
// item has no shortcut.
void TestTranslation::menusAreGerman_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("File → Options") << QStringLiteral("&Datei") << QStringLiteral("&Optionen") << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("File → Export Audio") << QStringLiteral("&Datei") << QStringLiteral("&Audio exportieren…") << QKeySequence();
    QTest::newRow("File → Exit") << QStringLiteral("&Datei") << QStringLiteral("&Beenden") << QKeySequence(Qt::CTRL | Qt::Key_E);
    QTest::newRow("Edit → Paste") << QStringLiteral("&Bearbeiten") << QStringLiteral("Einfügen") << QKeySequence();
    QTest::newRow("Edit → Find") << QStringLiteral("&Bearbeiten") << QStringLiteral("&Suchen…") << QKeySequence(Qt::CTRL | Qt::Key_F);
    QTest::newRow("Edit → Find Previous") << QStringLiteral("&Bearbeiten") << QStringLiteral("&Rückwärts suchen") << QKeySequence(Qt::SHIFT | Qt::Key_F3);
    QTest::newRow("View → Reading View") << QStringLiteral("&Ansicht") << QStringLiteral("&Leseansicht") << QKeySequence(Qt::Key_F11);
    QTest::newRow("Speak → Speak") << QStringLiteral("&Sprechen") << QStringLiteral("&Sprechen") << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("Speak → Back One Sentence") << QStringLiteral("&Sprechen") << QStringLiteral("Einen Satz zu&rück") << QKeySequence(Qt::CTRL | Qt::Key_B);
    QTest::newRow("View → Chapters") << QStringLiteral("&Ansicht") << QStringLiteral("Ka&pitel…") << QKeySequence();
    QTest::newRow("Speak → Next Chapter") << QStringLiteral("&Sprechen") << QStringLiteral("&Nächstes Kapitel") << QKeySequence(Qt::CTRL | Qt::Key_PageDown);
    QTest::newRow("Speak → Previous Chapter") << QStringLiteral("&Sprechen") << QStringLiteral("&Voriges Kapitel") << QKeySequence(Qt::CTRL | Qt::Key_PageUp);
    QTest::newRow("Speak → Sleep Timer") << QStringLiteral("&Sprechen") << QStringLiteral("Sch&laftimer") << QKeySequence();
    QTest::newRow("MP3 → Save To MP3") << QStringLiteral("&MP3") << QStringLiteral("Als MP3 &speichern") << QKeySequence(Qt::CTRL | Qt::Key_M);
    QTest::newRow("Help → Online Help") << QStringLiteral("&Hilfe") << QStringLiteral("Online-Hilfe") << QKeySequence(Qt::Key_F1);
}

void TestTranslation::menusAreGerman()
{
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QKeySequence, shortcut);
    // Looked up by the German titles; a null result fails with the menu path in the message.
    QAction *action = menuAction(m_reader.window(), menu, item);
    QVERIFY2(action, qPrintable(menu + QStringLiteral(" → ") + item));
    QCOMPARE(action->shortcut(), shortcut);
}

void TestTranslation::optionsAreGerman()
{
    TfrmOptions *options = m_reader.window()->frmOptions();
    QCOMPARE(options->windowTitle(), QStringLiteral("Optionen anpassen"));
    QStringList tabs;
    // Tabs are collected in their order in the widget, so the comparison also checks that order.
    for (int i = 0; i < options->PageControl1->count(); ++i)
        tabs << options->PageControl1->tabText(i);
    QCOMPARE(tabs, (QStringList{QStringLiteral("Hilfe"), QStringLiteral("Optionen"), QStringLiteral("Sprache")}));
}

void TestTranslation::exportDialogIsGerman()
{
    // Built on its own, outside the main window; only its title is checked.
    const ExportAudioDialog dialog(TestEnvironment::binDir(), QStringLiteral("Text"), QString(), QString(), 0, 100);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Audio exportieren"));
}

// The shipped page's labels are English in the file; they are shown translated, and the
// links still run their commands.
void TestTranslation::toolbarPageIsGerman()
{
    QTextDocument *page = m_reader.window()->brwToolbar->document();
    // Splits on whitespace and on the line-separator and object-replacement characters that
    // QTextDocument puts in plain text for line breaks and images; the label "Als MP3" therefore
    // comes out as two items.
    const QStringList labels = page->toPlainText().split(QRegularExpression(QStringLiteral("[\\s\\x{2028}\\x{fffc}]+")), Qt::SkipEmptyParts);
    QCOMPARE(labels, (QStringList{QStringLiteral("Sprechen"), QStringLiteral("Pause"), QStringLiteral("Stopp"), QStringLiteral("Zurückspulen"),
                                  QStringLiteral("Zurück"), QStringLiteral("Springen"), QStringLiteral("Als"), QStringLiteral("MP3"),
                                  QStringLiteral("Optionen"), QStringLiteral("Hilfe"), QStringLiteral("Beenden")}));
    // The first "Sprechen" in the page keeps the link to speak.cmd and stays bold after
    // translation.
    const QTextCursor speak = page->find(QStringLiteral("Sprechen"));
    QCOMPARE(speak.charFormat().anchorHref(), QStringLiteral("speak.cmd"));
    QVERIFY(speak.charFormat().fontWeight() >= QFont::Bold);
}

void TestTranslation::toolbarKeepsTheUsersOwnLabels()
{
    // Written into the program directory beside the shipped page.
    const QString file = m_reader.exeDir() + QStringLiteral("own.htm");
    QFile page(file);
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><body><a href=\"speak.cmd\">Read it</a> <a href=\"stop.cmd\">Stop</a> "
               "<a href=\"https://example.org/\">Help</a></body></html>");
    page.close();
    m_reader.window()->brwToolbar->Navigate2(QUrl::fromLocalFile(file).toString());
    // Only "Stop" on stop.cmd is translated; "Read it" and "Help" are shown as written.
    QCOMPARE(m_reader.window()->brwToolbar->toPlainText(), QStringLiteral("Read it Stopp Help"));
}

LECTERN_TEST_MAIN_APPLICATION(TestTranslation, SpeaksWithStandIn)

#include "tst_translation.moc"
