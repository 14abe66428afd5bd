/*
 * Builds the reader's fixed-size options dialog with three tabs (Help, Options and Speech) and an
 * OK and a Cancel button, placed by absolute geometry on white backgrounds. The setters fill the
 * controls, and the getters read them back as the parts of ReaderSettings or as plain values. The
 * text area colour is kept as an int, which Win32Color converts to and from QColor for the colour
 * dialog. OK emits saveRequested with a flag that a receiver can clear to keep the box open.
 * Toggling the avatar box emits showAvatarChanged at once, without waiting for OK.
 */
#include "tfrmoptions.h"

#include "application.h"
#include "exedir.h"
#include "messageboxes.h"
#include "pronunciationeditor.h"
#include "shelllaunch.h"
#include "whitebackground.h"
#include "win32color.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Sets the text colour through the palette's WindowText role. A pointSize of 0 keeps the inherited
// font; a larger value switches to Arial at that size, bold or normal.
QLabel *makeLabel(const QString &text, QWidget *parent, const QRect &geometry, const QColor &color,
                  int pointSize = 0, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    if (pointSize > 0) {
        QFont font(QStringLiteral("Arial"), pointSize, bold ? QFont::Bold : QFont::Normal);
        label->setFont(font);
    }
    return label;
}

// The escaped address serves as both the href and the visible text, so "a&b" appears as "a&amp;b"
// in both places.
QString link(const QString &address)
{
    return QStringLiteral("<a href=\"%1\" style=\"color: navy; text-decoration: underline\">%1</a>")
        .arg(address.toHtmlEscaped());
}

} // namespace

// Tabs are added in the order Help, Options, Speech, giving them indices 0, 1 and 2. The tab
// tooltips below and showHelpPage depend on that order.
TfrmOptions::TfrmOptions(QWidget *parent, const QString &exeDir)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_exeDir(exeDir)
{
    setWindowTitle(tr("Customize Options"));
    setFixedSize(625, 390);
    SetWhiteBackground(this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(5, 5, 615, 339);
    PageControl1->addTab(createHelpPage(), tr("Help"));
    PageControl1->addTab(createOptionsPage(), tr("Options"));
    PageControl1->addTab(createSpeechPage(), tr("Speech"));
    // Index 1: the dialog opens on the Options page.
    PageControl1->setCurrentIndex(1);
    PageControl1->setAccessibleName(tr("Pages"));
    PageControl1->setAccessibleDescription(tr("Help, Options and Speech: the pages of the options"));
    PageControl1->setTabToolTip(0, tr("About the program, and where to find help"));
    PageControl1->setTabToolTip(1, tr("Tumblecap, the text area's color and the toolbar"));
    PageControl1->setTabToolTip(2, tr("Pitch, addresses and the pronunciation list"));

    cmdSave = new QPushButton(tr("OK"), this);
    cmdSave->setGeometry(214, 355, 75, 25);
    cmdSave->setDefault(true);
    cmdSave->setToolTip(tr("Keeps the options and closes the window"));
    connect(cmdSave, &QPushButton::clicked, this, &TfrmOptions::cmdSaveClick);
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setGeometry(323, 355, 75, 25);
    cmdCancel->setToolTip(tr("Closes the window and forgets the changes"));
    connect(cmdCancel, &QPushButton::clicked, this, &TfrmOptions::cmdCancelClick);

    // Centres the dialog on the primary screen's available area, using rect(), which is the
    // 625x390 size fixed above. If there is no primary screen, Qt's default position stays.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QWidget *TfrmOptions::createHelpPage()
{
    auto *page = new QWidget;
    SetWhiteBackground(page);

    auto *about = new QGroupBox(tr("About"), page);
    about->setGeometry(8, 6, 591, 215);
    auto *logo = new QLabel(about);
    logo->setGeometry(75, 20, 440, 85);
    // The file name is appended directly to m_exeDir, so exeDir must end with a path separator. A
    // missing file gives a null pixmap and an empty logo.
    logo->setPixmap(QPixmap(m_exeDir + QStringLiteral("logo.png")));
    auto *title = makeLabel(QStringLiteral("Q u e l l b r o o k"), about, QRect(0, 112, 591, 22), QColor("navy"), 12, true);
    title->setAlignment(Qt::AlignCenter);
    // Kept as a member so that setProductName can replace this text later.
    lblProduct = makeLabel(QStringLiteral("T e x t   T o   S p e e c h"), about, QRect(0, 136, 591, 22), Qt::red, 12, true);
    lblProduct->setAlignment(Qt::AlignCenter);
    auto *address = makeLabel(WebSiteAddress(), about, QRect(8, 175, 575, 28), QColor("navy"));
    address->setAlignment(Qt::AlignCenter);
    address->setFrameShape(QFrame::Panel);
    address->setFrameShadow(QFrame::Sunken);

    auto *help = new QGroupBox(tr("Help"), page);
    help->setGeometry(8, 228, 591, 76);
    auto *helpText = makeLabel(tr("Help, including the latest FAQ, can be obtained from our web site: "),
                               help, QRect(12, 22, 567, 20), Qt::red);
    // Shrinks the label to the width of its text.
    helpText->adjustSize();
    // Clicking the link emits linkActivated. lblHelpClick ignores the URL it carries and opens
    // WebSiteAddress() itself.
    lblHelp = new QLabel(link(WebSiteAddress()), help);
    lblHelp->setGeometry(12, 44, 567, 20);
    lblHelp->setCursor(Qt::PointingHandCursor);
    connect(lblHelp, &QLabel::linkActivated, this, &TfrmOptions::lblHelpClick);
    return page;
}

QWidget *TfrmOptions::createOptionsPage()
{
    auto *page = new QWidget;
    SetWhiteBackground(page);

    auto *general = new QGroupBox(tr("General"), page);
    general->setGeometry(8, 6, 591, 110);
    chkShowAvatar = new QCheckBox(tr("Show talking Tumblecap"), general);
    chkShowAvatar->setGeometry(16, 26, 300, 20);
    // Checked by default. toggled fires only when the state actually changes, so later loading
    // true into this box emits nothing.
    chkShowAvatar->setChecked(true);
    chkShowAvatar->setToolTip(tr("Shows or hides the talking face at the left of the reader"));
    // Runs on every change of state, also while the settings are loaded.
    connect(chkShowAvatar, &QCheckBox::toggled, this, &TfrmOptions::chkShowAvatarClick);
    cmdMainScreenColor = new QPushButton(tr("Pick main text area color"), general);
    cmdMainScreenColor->setGeometry(16, 60, 180, 25);
    cmdMainScreenColor->setToolTip(tr("Chooses the background color of the text area"));
    connect(cmdMainScreenColor, &QPushButton::clicked, this, &TfrmOptions::cmdMainScreenColorClick);
    // The swatch holds the colour as an int, which mainScreenColor and setMainScreenColor pass
    // through unchanged.
    shpMainScreenColor = new ColorSwatch(general);
    shpMainScreenColor->setGeometry(208, 60, 31, 24);
    shpMainScreenColor->setAccessibleName(tr("Text area color"));
    shpMainScreenColor->setAccessibleDescription(tr("The background color the text area has now"));
    auto *footnotesLabel = makeLabel(tr("Footnotes:"), general, QRect(270, 62, 80, 20), Qt::black);
    cbFootnotes = new QComboBox(general);
    cbFootnotes->setGeometry(350, 60, 225, 24);
    // Index 0 means read and 1 means skip. documents() and setDocuments depend on this order.
    cbFootnotes->addItems({tr("read after the paragraph"), tr("skip")});
    cbFootnotes->setToolTip(tr("How the footnotes of a PDF or a scanned page are read; this applies to the next document opened"));
    footnotesLabel->setBuddy(cbFootnotes);

    auto *toolbar = new QGroupBox(tr("Edit Toolbar"), page);
    toolbar->setGeometry(8, 124, 591, 80);
    toolbar->setStyleSheet(QStringLiteral("QGroupBox { color: green; }"));
    cmdEditToolbar = new QPushButton(tr("Edit Toolbar"), toolbar);
    cmdEditToolbar->setGeometry(16, 30, 100, 25);
    cmdEditToolbar->setToolTip(tr("Opens toolbar.htm in your text editor"));
    connect(cmdEditToolbar, &QPushButton::clicked, this, &TfrmOptions::cmdEditToolbarClick);
    // Black like the page's other text: the group's style sheet would give it the desktop's
    // text colour, which a dark theme makes light.
    makeLabel(tr("You can change images and text labels on the toolbar."), toolbar, QRect(128, 33, 440, 20),
              Qt::black);
    createDesktopGroup(page);
    return page;
}

void TfrmOptions::createDesktopGroup(QWidget *page)
{
    auto *desktop = new QGroupBox(tr("Desktop"), page);
    desktop->setGeometry(8, 210, 591, 96);
    auto *shortcutLabel = makeLabel(tr("Speak the text selected in any program:"), desktop, QRect(16, 24, 250, 20),
                                    Qt::black);
    kseSpeakSelection = new QKeySequenceEdit(desktop);
    kseSpeakSelection->setGeometry(270, 22, 160, 24);
    kseSpeakSelection->setClearButtonEnabled(true);
    shortcutLabel->setBuddy(kseSpeakSelection);
    kseSpeakSelection->setToolTip(tr("The keys that read aloud what is selected in any program"));
    // The keys are typed into an editor inside the box, which is what a screen reader meets.
    if (auto *editor = kseSpeakSelection->findChild<QLineEdit *>()) {
        editor->setAccessibleName(tr("Speak the text selected in any program"));
        editor->setAccessibleDescription(kseSpeakSelection->toolTip());
    }
    // One combination: the desktop knows no shortcuts of several steps.
    connect(kseSpeakSelection, &QKeySequenceEdit::editingFinished, this, [this] {
        // For example, Ctrl+K followed by Ctrl+C has a count of 2, and only Ctrl+K is kept.
        const QKeySequence typed = kseSpeakSelection->keySequence();
        if (typed.count() > 1)
            kseSpeakSelection->setKeySequence(QKeySequence(typed[0]));
    });
    // Stays empty until setShortcutProblem gives it text.
    lblShortcutProblem = makeLabel(QString(), desktop, QRect(16, 48, 567, 18), Qt::red);
    chkKeepInTray = new QCheckBox(tr("Keep running in the tray"), desktop);
    chkKeepInTray->setGeometry(16, 68, 300, 20);
    chkKeepInTray->setToolTip(tr("Closing the window leaves the reader running in the tray icon"));
}

QWidget *TfrmOptions::createSpeechPage()
{
    auto *page = new QWidget;
    SetWhiteBackground(page);

    auto *voice = new QGroupBox(tr("Voice"), page);
    voice->setGeometry(8, 6, 591, 80);
    lblPitch = makeLabel(tr("Pitch:"), voice, QRect(16, 24, 230, 20), Qt::black);
    sePitch = new QSpinBox(voice);
    sePitch->setGeometry(250, 22, 60, 24);
    // Values outside -10..10 given to setPitch are clamped by the spin box.
    sePitch->setRange(-10, 10);
    sePitch->setToolTip(tr("0 is the voice's own pitch"));
    lblPitch->setBuddy(sePitch);
    chkSkipAddresses = new QCheckBox(tr("Skip URLs and e-mail addresses"), voice);
    chkSkipAddresses->setGeometry(340, 24, 240, 20);
    chkSkipAddresses->setToolTip(tr("Leaves web and e-mail addresses out of what is heard"));
    chkVoicePerLanguage = new QCheckBox(tr("Read each language with its own voice"), voice);
    chkVoicePerLanguage->setGeometry(16, 50, 560, 20);
    chkVoicePerLanguage->setToolTip(tr("A part of the text in another language is read by a voice of that language, where one is installed"));

    auto *list = new QGroupBox(tr("Pronunciation"), page);
    list->setGeometry(8, 92, 591, 212);
    pronunciation = new PronunciationEditor(list);
    pronunciation->setGeometry(12, 22, 572, 182);
    return page;
}

ReaderSettings::Speech TfrmOptions::speech() const
{
    // The values go in the order Speech expects: skipAddresses, the pronunciation entries, then
    // voicePerLanguage.
    return {chkSkipAddresses->isChecked(), pronunciation->entries(), chkVoicePerLanguage->isChecked()};
}

void TfrmOptions::setSpeech(const ReaderSettings::Speech &speech)
{
    chkSkipAddresses->setChecked(speech.skipAddresses);
    chkVoicePerLanguage->setChecked(speech.voicePerLanguage);
    pronunciation->setEntries(speech.pronunciation);
}

ReaderSettings::Documents TfrmOptions::documents() const
{
    // True only when "read after the paragraph" (index 0) is chosen.
    return {cbFootnotes->currentIndex() == 0};
}

void TfrmOptions::setDocuments(const ReaderSettings::Documents &documents)
{
    cbFootnotes->setCurrentIndex(documents.readFootnotes ? 0 : 1);
}

ReaderSettings::Desktop TfrmOptions::desktop() const
{
    return {kseSpeakSelection->keySequence(), chkKeepInTray->isChecked()};
}

void TfrmOptions::setDesktop(const ReaderSettings::Desktop &desktop)
{
    kseSpeakSelection->setKeySequence(desktop.speakSelection);
    chkKeepInTray->setChecked(desktop.keepInTray);
}

void TfrmOptions::setShortcutProblem(const QString &problem)
{
    lblShortcutProblem->setText(problem);
}

void TfrmOptions::setShortcutAvailable(bool available)
{
    // Disabling the editor keeps its sequence, so desktop() still returns it.
    kseSpeakSelection->setEnabled(available);
}

int TfrmOptions::pitch() const
{
    return sePitch->value();
}

void TfrmOptions::setPitch(const QString &engine, int pitch)
{
    // An empty engine name gives the plain "Pitch:" label; an engine "X" gives "Pitch of the X
    // voices:".
    lblPitch->setText(engine.isEmpty() ? tr("Pitch:") : tr("Pitch of the %1 voices:").arg(engine));
    sePitch->setValue(pitch);
}

int TfrmOptions::mainScreenColor() const
{
    // Returned as the int the swatch stores, not as a QColor.
    return shpMainScreenColor->brushColor();
}

void TfrmOptions::setMainScreenColor(int color)
{
    shpMainScreenColor->setBrushColor(color);
}

bool TfrmOptions::showAvatar() const
{
    return chkShowAvatar->isChecked();
}

void TfrmOptions::setShowAvatar(bool shown)
{
    // Through the toggled connection this emits showAvatarChanged, but only if the state changes.
    chkShowAvatar->setChecked(shown);
}

void TfrmOptions::setProductName(const QString &name)
{
    // Replaces the red product line on the Help page.
    lblProduct->setText(name);
}

void TfrmOptions::showHelpPage()
{
    PageControl1->setCurrentIndex(0);
}

// The box stays open when the settings could not be saved, so nothing chosen is lost.
void TfrmOptions::cmdSaveClick()
{
    // The wait cursor covers the whole time the receivers of saveRequested take to save.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool saved = true;
    {
        // The guard restores the cursor when this block ends, even if a receiver throws, so the
        // cursor is back before accept runs.
        const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // saved starts as true, so with no receiver, or a receiver that leaves it untouched, the
        // dialog closes. A receiver sets it to false to keep the dialog open.
        emit saveRequested(&saved);
    }
    if (saved)
        accept();
}

void TfrmOptions::cmdCancelClick()
{
    // Closes with the Rejected result and emits nothing. The controls are not reset here.
    reject();
}

void TfrmOptions::chkShowAvatarClick()
{
    emit showAvatarChanged(chkShowAvatar->isChecked());
}

void TfrmOptions::cmdMainScreenColorClick()
{
    try {
        // Made on first use, like any dialog the window's start need not wait for.
        if (!dlgColorPicker)
            dlgColorPicker = new QColorDialog(this);
        // The dialog starts at the swatch's current colour. If the dialog is cancelled, the swatch
        // keeps its colour.
        dlgColorPicker->setCurrentColor(Win32Color::toQColor(shpMainScreenColor->brushColor()));
        if (dlgColorPicker->exec() == QDialog::Accepted)
            shpMainScreenColor->setBrushColor(Win32Color::fromQColor(dlgColorPicker->selectedColor()));
    } catch (const std::exception &error) {
        // An exception from creating or running the dialog shows its message, and the swatch is
        // left as it was.
        ShowErrorMessage(tr("Color selection dialog failed to load: %1").arg(QString::fromUtf8(error.what())));
    }
}

void TfrmOptions::cmdEditToolbarClick()
{
    // Acts only while the dialog is shown. Notepad is started on toolbar.htm with m_exeDir passed
    // to ShellLaunch, and any error goes through reportErrors with this dialog.
    if (isVisible())
        reportErrors([this] { ShellLaunch(this, QStringLiteral("notepad.exe"), {QStringLiteral("toolbar.htm")}, m_exeDir); }, this);
}

void TfrmOptions::lblHelpClick()
{
    // Opens the web site in the browser named here, with m_exeDir passed to ShellLaunch, whatever
    // link was clicked.
    reportErrors([this] { ShellLaunch(this, QStringLiteral("iexplore.exe"), {WebSiteAddress()}, m_exeDir); }, this);
}
