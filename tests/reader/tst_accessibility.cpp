/*
 * Checks the reader window through QAccessible in the same process. A single ReaderFixture window
 * is started in initTestCase and shared by every test function, so whatever one test leaves behind
 * is seen by the next. Data rows name controls by string, and control() turns these into the
 * window's widget members. controls() then compares each control's name, role and offered action,
 * and runs its toggle actions. The toolbar test reads links both from the toolbar's document and
 * from toolbar.htm on disk, and the Tab test walks the focus chain from one expected widget to the
 * next.
 */
#include "paintbox.h"
#include "readerfixture.h"
#include "testenvironment.h"
#include "tfrmoptions.h"
#include "webbrowser.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

// What a screen reader finds in the reader, asked in-process through QAccessible: a name
// and a description for every control, the commands it can run, and Tab going through the
// window as it is laid out.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyControlIsDescribed();
    void controls_data();
    void controls();
    void toolbarLinksNameTheirCommands_data();
    void toolbarLinksNameTheirCommands();
    void tabFollowsTheLayout();

private:
    QWidget *control(const QString &name) const;

    // One window for the whole test object, started once in initTestCase and destroyed with the
    // object.
    ReaderFixture m_reader;
};

void TestAccessibility::initTestCase()
{
    // A failure here fails initTestCase, and QtTest then runs none of the test functions.
    QVERIFY(m_reader.start());
}

QWidget *TestAccessibility::control(const QString &name) const
{
    TfrmBrowser *w = m_reader.window();
    // Keys are the strings in the controls_data rows; an unknown key gives null, which controls()
    // fails on.
    QHash<QString, QWidget *> controls;
    controls.insert(QStringLiteral("cbVoices"), w->cbVoices);
    controls.insert(QStringLiteral("brwToolbar"), w->brwToolbar);
    controls.insert(QStringLiteral("tbRate"), w->tbRate);
    controls.insert(QStringLiteral("tbVolume"), w->tbVolume);
    controls.insert(QStringLiteral("reText"), w->reText);
    controls.insert(QStringLiteral("chkWatchClipboard"), w->chkWatchClipboard);
    controls.insert(QStringLiteral("pbMic"), w->pbMic);
    // The avatar box lives on the options window, so it is reached through frmOptions() rather
    // than the browser.
    controls.insert(QStringLiteral("chkShowAvatar"), w->frmOptions()->chkShowAvatar);
    return controls.value(name);
}

// Every control the keyboard can reach, in the window and on each page of the options.
void TestAccessibility::everyControlIsDescribed()
{
    TfrmOptions *options = m_reader.window()->frmOptions();
    // Hidden widgets are skipped by the check below, so the options window must be on screen
    // before its controls count.
    options->show();
    QVERIFY(QTest::qWaitForWindowExposed(options));
    QStringList undescribed;
    const auto check = [&undescribed](QWidget *window) {
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            // Only what Tab can reach counts: widgets with click or no focus, or on a page not
            // shown, are passed over.
            if (!widget->isVisible() || !(widget->focusPolicy() & Qt::TabFocus))
                continue;
            // The editor inside a spin box is that box to a screen reader.
            if (qobject_cast<QAbstractSpinBox *>(widget->parentWidget()))
                continue;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
            if (!accessible) {
                // A widget with no interface at all is listed by class name alone.
                undescribed << QString::fromLatin1(widget->metaObject()->className());
                continue;
            }
            // A tab bar is read as its tabs.
            QList<QAccessibleInterface *> parts{accessible};
            if (accessible->role() == QAccessible::PageTabList) {
                parts.clear();
                for (int i = 0; i < accessible->childCount(); ++i) {
                    if (accessible->child(i)->role() == QAccessible::PageTab)
                        parts << accessible->child(i);
                }
            }
            for (QAccessibleInterface *part : std::as_const(parts)) {
                // A part needs both texts; one missing either is listed as its class and whatever
                // name it has, for example QCheckBox "" for an unnamed box.
                if (part->text(QAccessible::Name).isEmpty() || part->text(QAccessible::Description).isEmpty())
                    undescribed << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()),
                                                                    part->text(QAccessible::Name));
            }
        }
    };
    check(m_reader.window());
    // Only the current page's widgets are visible, so each page is made current in turn and
    // checked again.
    for (int page = 0; page < options->PageControl1->count(); ++page) {
        options->PageControl1->setCurrentIndex(page);
        check(options);
    }
    // The shared options window is set back to page 1 and hidden before the verdict, so a failure
    // below still leaves it that way for the tests that follow.
    options->PageControl1->setCurrentIndex(1);
    options->hide();
    // Several unnamed widgets of one class would otherwise repeat in the failure message.
    undescribed.removeDuplicates();
    QVERIFY2(undescribed.isEmpty(), qPrintable(undescribed.join(QStringLiteral(", "))));
}

void TestAccessibility::controls_data()
{
    // The key that control() maps to a widget.
    QTest::addColumn<QString>("control");
    // A box's name is its value: it is named by its label.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    // The action a screen reader offers, run by the test; empty where the control takes a value.
    QTest::addColumn<QString>("action");
    QTest::newRow("voice") << QStringLiteral("cbVoices") << QStringLiteral("Voice") << QAccessible::ComboBox
                           << QAccessibleActionInterface::showMenuAction();
    QTest::newRow("toolbar") << QStringLiteral("brwToolbar") << QStringLiteral("Toolbar") << QAccessible::StaticText << QString();
    QTest::newRow("speed") << QStringLiteral("tbRate") << QStringLiteral("Speed") << QAccessible::Slider << QString();
    QTest::newRow("volume") << QStringLiteral("tbVolume") << QStringLiteral("Volume") << QAccessible::Slider << QString();
    QTest::newRow("text") << QStringLiteral("reText") << QStringLiteral("Text") << QAccessible::EditableText << QString();
    QTest::newRow("clipboard") << QStringLiteral("chkWatchClipboard")
                               << QStringLiteral("Automatically speak text you place on the clipboard")
                               << QAccessible::CheckBox << QAccessibleActionInterface::toggleAction();
    QTest::newRow("Tumblecap") << QStringLiteral("pbMic") << QStringLiteral("Tumblecap") << QAccessible::Client << QString();
    QTest::newRow("show Tumblecap") << QStringLiteral("chkShowAvatar") << QStringLiteral("Show talking Tumblecap")
                                    << QAccessible::CheckBox << QAccessibleActionInterface::toggleAction();
}

void TestAccessibility::controls()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, action);
    QWidget *widget = this->control(control);
    QVERIFY(widget);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    const auto labels = accessible->relations(QAccessible::Label);
    // Only a combo box with a Label relation is judged by its label's name; without one, its own
    // name is compared.
    QCOMPARE(role == QAccessible::ComboBox && !labels.isEmpty() ? labels.first().first->text(QAccessible::Name)
                                                                 : accessible->text(QAccessible::Name),
             name);
    QCOMPARE(accessible->role(), role);
    if (action.isEmpty())
        return;
    QAccessibleActionInterface *actions = accessible->actionInterface();
    QVERIFY(actions);
    // On failure the message lists the actions the control offers, joined by commas.
    QVERIFY2(actions->actionNames().contains(action), qPrintable(actions->actionNames().join(QLatin1Char(','))));
    // A show-menu action is only required to be offered; only the toggle is run, because its
    // effect can be checked and undone.
    if (action != QAccessibleActionInterface::toggleAction())
        return;
    // The screen reader's toggle does what a click does, setting included.
    auto *box = qobject_cast<QCheckBox *>(widget);
    const bool before = box->isChecked();
    actions->doAction(action);
    QCOMPARE(box->isChecked(), !before);
    // Toggling twice returns the box to its starting state, so the shared window's setting is left
    // as it was found.
    actions->doAction(action);
    QCOMPARE(box->isChecked(), before);
}

void TestAccessibility::toolbarLinksNameTheirCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    QTest::newRow("speak") << QStringLiteral("speak.cmd") << QStringLiteral("Speak");
    QTest::newRow("pause") << QStringLiteral("pause.cmd") << QStringLiteral("Pause");
    QTest::newRow("stop") << QStringLiteral("stop.cmd") << QStringLiteral("Stop");
    QTest::newRow("rewind") << QStringLiteral("rewind.cmd") << QStringLiteral("Rewind");
    QTest::newRow("back") << QStringLiteral("back.cmd") << QStringLiteral("Back");
    QTest::newRow("skip") << QStringLiteral("skipforward.cmd") << QStringLiteral("Skip");
    QTest::newRow("save") << QStringLiteral("save2mp3.cmd") << QStringLiteral("Save MP3");
    QTest::newRow("options") << QStringLiteral("options.cmd") << QStringLiteral("Options");
    QTest::newRow("help") << QStringLiteral("help.cmd") << QStringLiteral("Help");
    QTest::newRow("exit") << QStringLiteral("exit.cmd") << QStringLiteral("Exit");
}

// A link's text is what a screen reader reads for it; the picture in it carries the same
// name as its alt text, for a page whose labels are edited away.
void TestAccessibility::toolbarLinksNameTheirCommands()
{
    QFETCH(QString, command);
    QFETCH(QString, text);
    QString linkText;
    const QTextDocument *document = m_reader.window()->brwToolbar->document();
    // Walks every fragment of every block and joins the text of those whose link target is the
    // command, so a link made of a picture and a label fragment reads as one.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().anchorHref() == command)
                linkText += fragment.fragment().text();
        }
    }
    QCOMPARE(linkText.remove(QChar::ObjectReplacementCharacter).simplified(), text);
    // exeDir() ends in a slash when the fixture made its own directory, so the file name is
    // appended directly.
    QFile page(m_reader.exeDir() + QStringLiteral("toolbar.htm"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    // The command is escaped because of the dot in names like speak.cmd; the picture must be the
    // first thing inside the link, carrying the label as its alt text.
    QVERIFY2(QString::fromUtf8(page.readAll()).contains(QRegularExpression(
                 QStringLiteral("<a href=\"%1\"><img [^>]*alt=\"%2\"").arg(QRegularExpression::escape(command), text))),
             qPrintable(command));
}

void TestAccessibility::tabFollowsTheLayout()
{
    TfrmBrowser *w = m_reader.window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    const QList<QWidget *> expected{w->cbVoices, w->brwToolbar, w->tbRate, w->tbVolume, w->reText, w->chkWatchClipboard};
    // For each neighbouring pair, the focus chain from the earlier widget, skipping widgets
    // without Tab focus, must reach the later one first; for example, from cbVoices the next
    // tabbable widget must be brwToolbar.
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QWidget *next = expected.at(i - 1)->nextInFocusChain();
        // If the chain runs out, next is null and the comparison below fails.
        while (next && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        QCOMPARE(next, expected.at(i));
    }
}

LECTERN_TEST_MAIN_APPLICATION(TestAccessibility, NeedsDisplay | SpeaksWithStandIn)

#include "tst_accessibility.moc"
