/*
 * Tests the reader's main window end to end against a running reader. Each test gets a fresh
 * ReaderFixture from init, with its window active so that key clicks reach it. Tests that need
 * stored settings replace the fixture with one built from a config text and take the window from
 * it again. Settings the reader writes are checked by calling finish() and then searching
 * configDat() for a line. Most checks go through the widgets the window exposes, menu actions
 * found by menu and item text, and the speech object behind spVoice().
 */
#include "exedir.h"
#include "filedialoganswer.h"
#include "menuaction.h"
#include "messageboxcatcher.h"
#include "paintbox.h"
#include "readerfixture.h"
#include "testenvironment.h"
#include "urlcatcher.h"
#include "webbrowser.h"

#include <QAbstractItemView>
#include <QAction>
#include <QProcess>
#include <QWheelEvent>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextEdit>

// The reader's window: its layout, menu, voice list and the small file and help commands.
class TestReaderWindow : public QObject
{
    Q_OBJECT

private slots:
    // Builds a new fixture per test and waits until the window is active, since later tests send
    // keys such as F1 and End to the focused widget.
    void init();
    // Dropping the fixture here leaves w dangling until the next init sets it again, so no code
    // may use w between the two.
    void cleanup();
    // First: it needs the speech service's voices not yet listed.
    void storedServiceVoiceWaitsForItsList();
    void layout_data();
    void layout();
    void windowIsFixedWithItsStartingText();
    void menu_data();
    void menu();
    void voiceList();
    void storedVoiceOutsideTheList_data();
    void storedVoiceOutsideTheList();
    void openTextFile_data();
    void openTextFile();
    void unreadableTextFileIsReportedAndTextKept();
    void pasteReplacesTheSelection();
    void onlineHelpSpeaksAndOpensTheSite();
    void titleShowsTheCaptionOnce();
    void focusStartsInTheText();
    void slidersMoveAsTheyLook_data();
    void slidersMoveAsTheyLook();
    void sliderFillGrowsUpward_data();
    void sliderFillGrowsUpward();
    void voiceNamesShowWhole();
    void clipboardBoxShowsItsWholeTextUnderAStyleSheet();

private:
    // Owns the running reader; every test that restarts with stored settings replaces it, which
    // also destroys the previous window.
    std::unique_ptr<ReaderFixture> m_reader;
    // Borrowed from m_reader's window; valid only while that fixture lives and must be refreshed
    // after m_reader is replaced.
    TfrmBrowser *w = nullptr;
};

void TestReaderWindow::init()
{
    m_reader = std::make_unique<ReaderFixture>();
    QVERIFY(m_reader->start());
    w = m_reader->window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

void TestReaderWindow::cleanup()
{
    m_reader.reset();
}

// geometry() is in the parent's coordinates, so each rectangle is a position inside that control's
// own parent, not inside the window.
void TestReaderWindow::layout_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("imgSkin") << "imgSkin" << QRect(0, 0, 670, 481);
    QTest::newRow("brwToolbar") << "brwToolbar" << QRect(16, 40, 641, 57);
    QTest::newRow("pbMic") << "pbMic" << QRect(8, 104, 97, 104);
    QTest::newRow("gbAttrs") << "gbAttrs" << QRect(16, 208, 96, 201);
    QTest::newRow("tbRate") << "tbRate" << QRect(8, 32, 33, 161);
    QTest::newRow("tbVolume") << "tbVolume" << QRect(48, 32, 33, 161);
    QTest::newRow("reText") << "reText" << QRect(127, 104, 521, 281);
    QTest::newRow("chkWatchClipboard") << "chkWatchClipboard" << QRect(128, 392, 313, 17);
}

// The map turns a row's name into its widget; a name with no entry would give a null pointer, so
// rows and map keys must match.
void TestReaderWindow::layout()
{
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    const QMap<QString, QWidget *> controls{
        {QStringLiteral("imgSkin"), w->imgSkin}, {QStringLiteral("brwToolbar"), w->brwToolbar},
        {QStringLiteral("pbMic"), w->pbMic}, {QStringLiteral("gbAttrs"), w->gbAttrs},
        {QStringLiteral("tbRate"), w->tbRate}, {QStringLiteral("tbVolume"), w->tbVolume},
        // The text area fills the pane that holds it and the Find bar, which is closed.
        {QStringLiteral("reText"), w->reText->parentWidget()}, {QStringLiteral("chkWatchClipboard"), w->chkWatchClipboard},
    };
    // Checking the rectangle and then visibility makes sure a control is both placed as designed
    // and actually shown.
    QCOMPARE(controls.value(control)->geometry(), geometry);
    QVERIFY(controls.value(control)->isVisible());
    // Holds in every row: the text area must fill its pane, which is only true while the Find bar
    // takes no space.
    QCOMPARE(w->reText->size(), w->reText->parentWidget()->size());
}

// A style sheet's larger text and padding would cut off the box's text in the designed
// width: the box grows, up to the status line's right edge. (Last: the application keeps
// a style sheet style once it had a sheet.)
void TestReaderWindow::clipboardBoxShowsItsWholeTextUnderAStyleSheet()
{
    // The geometry is read while the sheet is set and the sheet is cleared before any check,
    // because a failing QCOMPARE returns at once and would leave the sheet for later tests.
    QCheckBox *box = w->chkWatchClipboard;
    qApp->setStyleSheet(QStringLiteral("QCheckBox { font-size: 14px; padding-left: 8px; }"));
    const QRect geometry = box->geometry();
    qApp->setStyleSheet(QString());
    // Only the width may change: the box keeps its designed top-left corner, and 510 is the upper
    // bound the box may reach.
    QCOMPARE(geometry.topLeft(), QPoint(128, 392));
    QVERIFY2(geometry.width() > 313, "the designed width cuts the larger text off");
    QVERIFY(geometry.width() <= 510);
}

// The central widget keeps the designed 670 by 481, and the engine-info list and GroupBox1 stay
// hidden in the starting state.
void TestReaderWindow::windowIsFixedWithItsStartingText()
{
    QCOMPARE(w->windowTitle(), QStringLiteral("Quellbrook Text To Speech"));
    QCOMPARE(w->centralWidget()->size(), QSize(670, 481));
    QVERIFY(!w->lstEngineInfo->isVisible());
    QVERIFY(!w->GroupBox1->isVisible());
    QCOMPARE(w->cbVoices->geometry().topLeft(), QPoint(535, 6));
    QCOMPARE(w->chkWatchClipboard->text(), QStringLiteral("Automatically speak text you place on the clipboard"));

    const QSize before = w->size();
    // Both a larger resize and a maximize are tried; after a short wait for the window manager the
    // size must still be the original one.
    w->resize(before + QSize(200, 100));
    w->showMaximized();
    QTest::qWait(100);
    QCOMPARE(w->size(), before);

    // The starting text is ten lines, split at '\n'; lines keep their trailing spaces, as the
    // expected first and fourth lines show.
    const QStringList lines = w->reText->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.first(), QStringLiteral("Quellbrook Text to Speech lets you listen to text instead of reading on screen! "));
    QCOMPARE(lines.at(3), QStringLiteral("your "));
    QCOMPARE(lines.last(), QStringLiteral("to your portable MP3 player and off you go!"));
}

// An empty QKeySequence marks an item that must have no shortcut, so a shortcut added to it would
// fail its row.
void TestReaderWindow::menu_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("open") << "&File" << "Open Text File" << QKeySequence();
    QTest::newRow("save") << "&File" << "&Save" << QKeySequence(QStringLiteral("Shift+F12"));
    QTest::newRow("save as") << "&File" << "Save &As…" << QKeySequence(QStringLiteral("F12"));
    QTest::newRow("export audio") << "&File" << "Export &Audio…" << QKeySequence();
    QTest::newRow("exit") << "&File" << "E&xit" << QKeySequence(QStringLiteral("Ctrl+E"));
    QTest::newRow("options") << "&File" << "&Options" << QKeySequence(QStringLiteral("Ctrl+O"));
    QTest::newRow("paste") << "&Edit" << "Paste" << QKeySequence();
    QTest::newRow("speak") << "&Speak" << "&Speak" << QKeySequence(QStringLiteral("Ctrl+S"));
    QTest::newRow("pause") << "&Speak" << "&Pause" << QKeySequence(QStringLiteral("Ctrl+P"));
    QTest::newRow("stop") << "&Speak" << "S&top" << QKeySequence(QStringLiteral("Ctrl+T"));
    QTest::newRow("rewind") << "&Speak" << "&Rewind" << QKeySequence(QStringLiteral("Ctrl+R"));
    QTest::newRow("skip") << "&Speak" << "Skip forward" << QKeySequence();
    QTest::newRow("mp3") << "&MP3" << "&Save To MP3" << QKeySequence(QStringLiteral("Ctrl+M"));
    QTest::newRow("about") << "&Help" << "About" << QKeySequence();
    QTest::newRow("online help") << "&Help" << "Online Help" << QKeySequence(QStringLiteral("F1"));
}

void TestReaderWindow::menu()
{
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QKeySequence, shortcut);
    // menuAction finds the item by its menu's and its own text, including the '&' marks; a null
    // result means the item is missing.
    QAction *entry = menuAction(w, menu, item);
    QVERIFY(entry);
    QCOMPARE(entry->shortcut(), shortcut);
}

// The combo box must list exactly the voices the speech object reports, and at least two, so that
// a pick other than the first is possible.
void TestReaderWindow::voiceList()
{
    const SpObjectTokens voices = w->spVoice()->GetVoices();
    QCOMPARE(w->cbVoices->count(), voices.size());
    QVERIFY(w->cbVoices->count() > 1);
    // Grouped under their engines, sorted by name within each.
    const auto orderOf = [&](int row) {
        // Joining the engine text, kept in the accessible-description role, with the name by '\n'
        // makes one key that sorts by engine first and by name second.
        return QStringList{w->cbVoices->itemData(row, Qt::AccessibleDescriptionRole).toString(), w->cbVoices->itemText(row)}
            .join(QLatin1Char('\n'));
    };
    // Each neighbouring pair must be in non-decreasing order ignoring case, which is enough to
    // prove the whole list sorted.
    for (int i = 1; i < w->cbVoices->count(); ++i)
        QVERIFY(orderOf(i - 1).compare(orderOf(i), Qt::CaseInsensitive) <= 0);
    const int pick = w->cbVoices->count() - 1;
    w->cbVoices->setCurrentIndex(pick);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to stand for
    // a user's pick of the last voice.
    emit w->cbVoices->activated(pick);
    const SpObjectTokenPtr chosen = w->spVoice()->Voice();
    QVERIFY(chosen);
    QCOMPARE(chosen->GetDescription(), w->cbVoices->itemText(pick));
    QStringList info;
    for (int i = 0; i < w->lstEngineInfo->count(); ++i)
        info << w->lstEngineInfo->item(i)->text();
    // The engine-info list must hold the six attribute lines of the chosen voice in this order,
    // ending with its token id.
    QCOMPARE(info, (QStringList{
                       QStringLiteral("Name: ") + chosen->GetAttribute(QStringLiteral("Name")),
                       QStringLiteral("Vendor: ") + chosen->GetAttribute(QStringLiteral("Vendor")),
                       QStringLiteral("Age: ") + chosen->GetAttribute(QStringLiteral("Age")),
                       QStringLiteral("Gender: ") + chosen->GetAttribute(QStringLiteral("Gender")),
                       QStringLiteral("Language: ") + chosen->GetAttribute(QStringLiteral("Language")),
                       QStringLiteral("Reg key: ") + chosen->Id(),
                   }));

    // After finish the config must record the picked row number, e.g. SelectedVoice=7 for an
    // eight-voice list.
    m_reader->finish();
    QVERIFY(m_reader->configDat().contains(QStringLiteral("SelectedVoice=%1\n").arg(pick).toLatin1()));
}

// Stores a row five past the voices listed at once: e.g. with 8 at start the stored value is 13,
// so at first the row is missing and row 0 is shown, and once the slower list grows past 13 rows,
// row 13 must be chosen and the stored value kept.
void TestReaderWindow::storedServiceVoiceWaitsForItsList()
{
    // espeak-ng's and Flite's voices are listed at once, the service's some seconds later;
    // in sorted order they come last.
    SpVoice probe;
    // A separate SpVoice is created only to count the voices that are available without waiting.
    const qsizetype listedAtOnce = probe.GetVoices().size();
    const QByteArray stored = QByteArray::number(listedAtOnce + 5);
    m_reader = std::make_unique<ReaderFixture>("[Options]\nSelectedVoice=" + stored + "\n");
    QVERIFY(m_reader->start());
    w = m_reader->window();
    QCOMPARE(w->cbVoices->count(), listedAtOnce);
    QCOMPARE(w->cbVoices->currentIndex(), 0);

    // Waits up to 30 seconds, since the later voices arrive some seconds after start.
    QTRY_VERIFY_WITH_TIMEOUT(w->cbVoices->count() > listedAtOnce + 5, 30000);
    QCOMPARE(w->cbVoices->currentIndex(), listedAtOnce + 5);
    QCOMPARE(w->spVoice()->Voice()->GetAttribute(QStringLiteral("Vendor")), QStringLiteral("Speech Dispatcher"));
    m_reader->finish();
    QVERIFY(m_reader->configDat().contains("SelectedVoice=" + stored + "\n"));
}

// Each row stores a value that cannot name a row: negative, far beyond any list, or not a number.
void TestReaderWindow::storedVoiceOutsideTheList_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("none chosen") << QByteArray("-1");
    QTest::newRow("removed voice") << QByteArray("100000");
    QTest::newRow("junk") << QByteArray("x");
}

void TestReaderWindow::storedVoiceOutsideTheList()
{
    QFETCH(QByteArray, stored);
    m_reader = std::make_unique<ReaderFixture>("[Options]\nSelectedVoice=" + stored + "\n");
    QVERIFY(m_reader->start());
    w = m_reader->window();
    // In every case the reader falls back to the first voice and still fills in its six
    // engine-info lines.
    QCOMPARE(w->cbVoices->currentIndex(), 0);
    QCOMPARE(w->lstEngineInfo->count(), 6);
}

void TestReaderWindow::openTextFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Both '\n' and "\r\n" line ends must come out as a single '\n'.
    QTest::newRow("lines kept") << QByteArray("First line.\nSecond line.\r\nThird.") << QStringLiteral("First line.\nSecond line.\nThird.");
    // Bytes that are not valid UTF-8 must still load, read as Latin-1.
    QTest::newRow("Latin-1") << QByteArray("Cr\xe8me br\xfbl\xe9" "e") << QStringLiteral("Crème brûlée");
}

void TestReaderWindow::openTextFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // The temporary directory removes the file when the test ends; the fixed name story.txt is
    // enough as each run has its own directory.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("story.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    // Queues the answer before the menu is triggered, so the file dialog the action opens is
    // answered with this path.
    answerFileDialog(w, file.fileName());
    menuAction(w, QStringLiteral("&File"), QStringLiteral("Open Text File"))->trigger();
    // QTRY_COMPARE lets the load finish through the event loop rather than expecting the text at
    // once.
    QTRY_COMPARE(w->reText->toPlainText(), text);
}

// A file that opens but cannot be read must raise exactly one critical box naming the path, and
// the text area keeps what it held.
void TestReaderWindow::unreadableTextFileIsReportedAndTextKept()
{
    const QString before = w->reText->toPlainText();
    MessageBoxCatcher boxes;
    // The kernel refuses to read this file's first page.
    answerFileDialog(w, QStringLiteral("/proc/self/mem"));
    // Triggered from the event loop rather than directly, so that a box shown while opening does
    // not hold the test up before it reaches the wait below.
    QTimer::singleShot(0, menuAction(w, QStringLiteral("&File"), QStringLiteral("Open Text File")), &QAction::trigger);
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().contains(QStringLiteral("/proc/self/mem")), qPrintable(boxes.texts.first()));
    QCOMPARE(boxes.icons.first(), QMessageBox::Critical);
    QCOMPARE(w->reText->toPlainText(), before);
}

// Selects positions 4 to 7 of "one two three", the word "two", and pastes over it; the result "one
// 2½ three" also shows that a non-ASCII character survives.
void TestReaderWindow::pasteReplacesTheSelection()
{
    w->reText->setPlainText(QStringLiteral("one two three"));
    QTextCursor cursor = w->reText->textCursor();
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    w->reText->setTextCursor(cursor);
    // The watcher is switched off first so that setting the clipboard does not itself put or speak
    // the text.
    w->chkWatchClipboard->setChecked(false);
    QApplication::clipboard()->setText(QStringLiteral("2½"));
    menuAction(w, QStringLiteral("&Edit"), QStringLiteral("Paste"))->trigger();
    QCOMPARE(w->reText->toPlainText(), QStringLiteral("one 2½ three"));
}

// F1 must replace the text with a help sentence naming the site, open the site's address once and
// start speaking.
void TestReaderWindow::onlineHelpSpeaksAndOpensTheSite()
{
    UrlCatcher browser;
    // The clipboard keeps what an earlier test put there: the watcher must not paste it.
    w->chkWatchClipboard->setChecked(false);
    // Created before F1 so that a speech start caused by the key is not missed.
    QSignalSpy started(w->spVoice(), &SpVoice::StartStream);
    const QString textBefore = w->reText->toPlainText();

    QTest::keyClick(w, Qt::Key_F1);

    QCOMPARE(w->reText->toPlainText(),
             QStringLiteral("Please visit our website %1 for help on using this program.").arg(WebSiteHost()));
    QTRY_COMPARE(browser.urls, QList<QUrl>{QUrl(WebSiteAddress())});
    QTRY_VERIFY(started.count() >= 1);
    // Speech is stopped before the undo so that the session is idle while the text is changed
    // back.
    w->session()->stop();
    // The user's own text is one Undo away.
    w->reText->undo();
    QCOMPARE(w->reText->toPlainText(), textBefore);
}

// What the window manager shows: the caption alone, not followed by the program's name.
void TestReaderWindow::titleShowsTheCaptionOnce()
{
    QCOMPARE(w->windowTitle(), QStringLiteral("Quellbrook Text To Speech"));
    // Asks the X server for the window's _NET_WM_NAME property, which is what the window manager
    // shows, using the window's native id.
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("_NET_WM_NAME")});
    QVERIFY(xprop.waitForFinished());
    QCOMPARE(QString::fromUtf8(xprop.readAllStandardOutput()).trimmed(),
             QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Quellbrook Text To Speech\""));
}

// The text area must get focus on start, and End pressed there must move within the text rather
// than change the voice box.
void TestReaderWindow::focusStartsInTheText()
{
    QTRY_COMPARE(QApplication::focusWidget(), w->reText);
    const int voice = w->cbVoices->currentIndex();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QCOMPARE(w->cbVoices->currentIndex(), voice);
}

// One row per slider; the rows are reused by sliderFillGrowsUpward.
void TestReaderWindow::slidersMoveAsTheyLook_data()
{
    QTest::addColumn<QString>("slider");
    QTest::newRow("speed") << "tbRate";
    QTest::newRow("volume") << "tbVolume";
}

// Up (key or wheel) moves the handle up, towards the minimum at the top.
void TestReaderWindow::slidersMoveAsTheyLook()
{
    QFETCH(QString, slider);
    // Any name other than tbRate selects the volume slider.
    QSlider *control = slider == QLatin1String("tbRate") ? w->tbRate : w->tbVolume;
    // Starts in the middle so that one step up and one step down both stay in range: with 0 to 10
    // the middle is 5, Up gives 4 with a step of 1, and two Downs give 6.
    control->setValue((control->minimum() + control->maximum()) / 2);
    const int middle = control->value();
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Up);
    QCOMPARE(control->value(), middle - control->singleStep());
    QTest::keyClick(control, Qt::Key_Down);
    QTest::keyClick(control, Qt::Key_Down);
    QCOMPARE(control->value(), middle + control->singleStep());

    control->setValue(middle);
    const QPointF at = control->rect().center();
    // A positive vertical angle delta of 120 is one notch of the wheel turned up; it must lower
    // the value, as Up does.
    QWheelEvent up(at, control->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &up);
    QVERIFY2(control->value() < middle, qPrintable(QString::number(control->value())));
}

void TestReaderWindow::sliderFillGrowsUpward_data()
{
    slidersMoveAsTheyLook_data();
}

// The highlighted part of the groove lies below the handle: with the handle a quarter
// of the way down, most of the groove is highlighted and the top is not.
void TestReaderWindow::sliderFillGrowsUpward()
{
    QFETCH(QString, slider);
    // Quarter way from the minimum means a quarter of the way down from the top, as the slider's
    // minimum lies at the top.
    QSlider *control = slider == QLatin1String("tbRate") ? w->tbRate : w->tbVolume;
    control->setValue(control->minimum() + (control->maximum() - control->minimum()) / 4);
    const QImage image = control->grab().toImage();
    const QColor highlight = control->palette().color(QPalette::Highlight);
    // Counts pixels in the given rows whose hue is within 20 of the palette highlight and whose
    // saturation is above 60, so grey groove and handle pixels are not counted.
    const auto highlighted = [&](int fromRow, int toRow) {
        int count = 0;
        for (int y = fromRow; y < toRow; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                count += qAbs(pixel.hue() - highlight.hue()) < 20 && pixel.saturation() > 60;
            }
        }
        return count;
    };
    const int height = image.height();
    // The lower half, up to nine tenths of the height, must hold more than twenty times the
    // highlighted pixels of the band between 1/40 and 1/8 of the height, plus 20; with none at the
    // top, more than 20 below are needed.
    QVERIFY2(highlighted(height / 2, height * 9 / 10) > 20 * highlighted(height / 40, height / 8) + 20,
             qPrintable(QStringLiteral("%1 below, %2 above").arg(highlighted(height / 2, height * 9 / 10))
                            .arg(highlighted(height / 40, height / 8))));
}

void TestReaderWindow::voiceNamesShowWhole()
{
    // Every name must fit in the popup's minimum width, measured with the popup's own font.
    QAbstractItemView *list = w->cbVoices->view();
    for (int row = 0; row < w->cbVoices->count(); ++row) {
        const QString name = w->cbVoices->itemText(row);
        QVERIFY2(list->minimumWidth() > list->fontMetrics().horizontalAdvance(name), qPrintable(name));
    }
    QCOMPARE(w->cbVoices->toolTip(), w->cbVoices->currentText());
    // Moves to the next row, wrapping to row 0 after the last, and checks that the tooltip follows
    // the new current text.
    const int other = (w->cbVoices->currentIndex() + 1) % w->cbVoices->count();
    w->cbVoices->setCurrentIndex(other);
    QCOMPARE(w->cbVoices->toolTip(), w->cbVoices->itemText(other));
}

// Needs a display for the window and audio for the speech service.
LECTERN_TEST_MAIN_APPLICATION(TestReaderWindow, NeedsDisplay | NeedsAudio)

#include "tst_readerwindow.moc"
