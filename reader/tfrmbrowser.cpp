#include "tfrmbrowser.h"

#include "application.h"
#include "attributegroup.h"
#include "avatarview.h"
#include "chaptercontrols.h"
#include "chosenview.h"
#include "clipboardreading.h"
#include "contrast.h"
#include "desktopcontrols.h"
#include "documentlinks.h"
#include "documentopener.h"
#include "documentsaver.h"
#include "enginepanel.h"
#include "exedir.h"
#include "findbar.h"
#include "focusring.h"
#include "foreground.h"
#include "hidpipicture.h"
#include "listeningmode.h"
#include "messageboxes.h"
#include "optionsmediator.h"
#include "paintbox.h"
#include "readeractions.h"
#include "readingplaces.h"
#include "readingsession.h"
#include "readingstatusline.h"
#include "readingview.h"
#include "recentfiles.h"
#include "shelllaunch.h"
#include "showndocuments.h"
#include "sleeptimer.h"
#include "sleeptimermenu.h"
#include "speechsaver.h"
#include "spokentexthighlighter.h"
#include "taboutoftext.h"
#include "tfrmoptions.h"
#include "toolbarlabels.h"
#include "trayicon.h"
#include "unsavedchanges.h"
#include "voicepicker.h"
#include "webbrowser.h"
#include "whitebackground.h"
#include "win32color.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString Product = QStringLiteral("Text to Speech 2.1");
const QString Caption = QStringLiteral("Quellbrook Text To Speech");

const char *const StartingLines[] = {
    "Quellbrook Text to Speech lets you listen to text instead of reading on screen! ",
    "It uses 'Text to Speech' technology to synthesize natural sounding speech ",
    "from ordinary text. Just copy text to the clipboard by highlighting text in ",
    "your ",
    "Word processor, E-mail or Web page, and then pressing Control C and listen ",
    "as the text is read to you!",
    "You can also convert text into an MP3 audio file so you can listen later. ",
    "Create MP3 files from your Word Processor, E-mail, Web pages or any text ",
    "you want, download ",
    "to your portable MP3 player and off you go!",
};

QLabel *makeLabel(const QString &text, QWidget *parent, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

} // namespace

TfrmBrowser::TfrmBrowser(const QString &exeDir)
    : m_exeDir(exeDir)
    , m_userFiles(exeDir)
    , m_session(std::make_unique<ReadingSession>())
{
    // The window system adds the application's display name after a title that does not
    // already end with it: as the caption itself, it shows once.
    QGuiApplication::setApplicationDisplayName(Caption);
    setWindowTitle(Caption);
    setWindowIcon(QIcon(m_exeDir + QStringLiteral("lectern.png")));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);
    createControls();
    m_documents = new ShownDocuments(reText);
    m_spokenText = new SpokenTextHighlighter(reText);
    const QString editRefused = tr("Stop reading to edit the text");
    connect(new ListeningMode(reText, m_session.get()), &ListeningMode::editRefused, this,
            [this, editRefused] { showStatus(editRefused); });
    // The hint is about the reading, and goes with it.
    connect(m_session.get(), &ReadingSession::stateChanged, this, [this, editRefused](ReadingSession::State state) {
        if (state == ReadingSession::State::Idle && lblFileStatus->text() == editRefused)
            showStatus(QString());
    });
    auto *links = new DocumentLinks(reText);
    connect(m_documents, &ShownDocuments::documentReplaced, links, &DocumentLinks::followDocument);
    new FocusRing(centralWidget());
    m_actions = new ReaderActions(this);
    m_view = new ChosenView(this, reText, reText->parentWidget(), lblStatus, m_actions->action(ReaderActions::ReadingView));
    connectActions();
    m_chapters = new ChapterControls(reText, m_documents, m_session.get(), m_actions, this);
    m_sleepTimer = std::make_unique<SleepTimer>(m_session.get(), m_chapters->chapters());
    new ReadingStatusLine(lblStatus, m_session.get(), m_sleepTimer.get(), this);
    followSession();
    followShownDocument();
    connect(m_documents, &ShownDocuments::documentReplaced, this, &TfrmBrowser::followShownDocument);
    m_opener = new DocumentOpener(this, reText, m_documents, m_session.get());
    connect(m_opener, &DocumentOpener::status, this, &TfrmBrowser::showStatus);
    m_saver = new DocumentSaver(this, reText, m_documents, m_opener);
    connect(m_saver, &DocumentSaver::status, this, &TfrmBrowser::showStatus);
    m_actions->setHandler(ReaderActions::Save, [this] { m_saver->save(); });
    m_actions->setHandler(ReaderActions::SaveAs, [this] { m_saver->saveAs(); });
    m_unsaved = new UnsavedChanges(this, reText, m_documents, m_saver);
    connect(m_unsaved, &UnsavedChanges::editedChanged, this, &QWidget::setWindowModified);
    m_opener->setReplaceCheck([this] { return m_unsaved->maySetAside(); });
    m_clipboardReading = new ClipboardReading(reText, m_session.get(), m_opener, this);
    connect(m_clipboardReading, &ClipboardReading::status, this, &TfrmBrowser::showStatus);
    // Turned on, the watcher starts from the clipboard as it is then.
    connect(chkWatchClipboard, &QCheckBox::toggled, m_clipboardReading, [this](bool on) {
        if (on)
            m_clipboardReading->ignoreCurrentCopy();
    });
    m_speechSaver = new SpeechSaver(m_exeDir, reText, m_session.get(), this);
    m_avatar = std::make_unique<AvatarView>(pbMic);
    createMenu();
    move(236, 148);
    new TabOutOfText(reText);

    FormCreate();
    m_frmOptions = std::make_unique<TfrmOptions>(this, m_exeDir);
    connect(m_frmOptions.get(), &TfrmOptions::showAvatarChanged, pbMic, &QWidget::setVisible);
    connect(m_frmOptions.get(), &QDialog::finished, this, &QWidget::activateWindow);
    m_desktop = std::make_unique<DesktopControls>(this, m_session.get(), m_actions);
    m_desktop->setVoiceName(cbVoices->currentText());
    connect(cbVoices, &QComboBox::currentTextChanged, m_desktop.get(), &DesktopControls::setVoiceName);
    connect(m_sleepTimer.get(), &SleepTimer::statusChanged, m_desktop->tray(), &TrayIcon::setNote);
    m_options = new OptionsMediator(m_frmOptions.get(), {m_settings.get(), m_session.get(), m_voices, m_desktop.get(), m_opener},
                                    [this] { SaveSettings(); }, this);
    timWatchClipboard->start();
}

void TfrmBrowser::followShownDocument()
{
    m_session->setDocument(reText->document(), m_documents->source().file, m_documents->source().title);
    m_spokenText->followDocument();
}

// What the session tells is shown: the word and sentence in the text, Tumblecap's mouth
// and the progress under the text (the hidden engine panel follows it on its own).
void TfrmBrowser::followSession()
{
    ReadingSession *session = m_session.get();
    m_spokenText->follow(session);
    connect(session, &ReadingSession::visemeSpoken, this, [this](int visemeId) {
        if (avatarShown())
            m_avatar->showViseme(visemeId);
    });
    // Stop and Rewind end a text in mid-word: Tumblecap closes his mouth.
    connect(session, &ReadingSession::readingEnded, this, [this] {
        if (avatarShown())
            m_avatar->showRestingFace();
    });
    connect(session, &ReadingSession::failed, this, [](const QString &message) { Application::reportError(message); });
}

TfrmBrowser::~TfrmBrowser()
{
    // Closing the voice's audio output runs the event loop: nothing of the window may
    // run by then, and the voice goes before the parts its handlers use. A document
    // still loading would be shown into the half-destroyed window, so the opener goes first.
    delete m_opener;
    m_opener = nullptr;
    timWatchClipboard->stop();
    m_session->disconnect(this);
    spVoice()->disconnect(this);
    m_voices->disconnect(this);
    m_desktop.reset();
    m_sleepTimer.reset();
    QCoreApplication::removePostedEvents(this);
    m_session.reset();
}

void TfrmBrowser::createControls()
{
    auto *client = new QWidget(this);
    client->setFixedSize(670, 481);
    setCentralWidget(client);
    // The window keeps the size of its client area and menu: it cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    imgSkin = new QLabel(client);
    imgSkin->setGeometry(0, 0, 670, 481);
    imgSkin->setPixmap(QPixmap(HiDpiPicture::fileFor(m_exeDir + QStringLiteral("skin.jpg"), devicePixelRatioF())));

    Label1 = makeLabel(tr("Voice"), client, 504, 10);
    // A longer translation grows to the left: the voice box must not cover it.
    Label1->move(qMin(504, 531 - Label1->width()), 10);
    SetWhiteBackground(Label1);

    cbVoices = new QComboBox(client);
    cbVoices->setGeometry(535, 6, 126, cbVoices->sizeHint().height());
    m_voices = new VoicePicker(cbVoices, spVoice(), this);
    connect(m_voices, &VoicePicker::voiceChosen, this, &TfrmBrowser::cbVoicesChange);
    // The box is too narrow for most names: it names its voice in full as a tool tip.
    connect(cbVoices, &QComboBox::currentTextChanged, cbVoices, &QWidget::setToolTip);

    brwToolbar = new WebBrowser(client);
    brwToolbar->setGeometry(16, 40, 641, 57);
    connect(brwToolbar, &WebBrowser::BeforeNavigate2, this, &TfrmBrowser::brwToolbarBeforeNavigate2);
    connect(brwToolbar, &WebBrowser::DownloadComplete, this, &TfrmBrowser::brwToolbarDownloadComplete);

    pbMic = new PaintBox(client);
    pbMic->setGeometry(8, 104, 97, 104);
    connect(pbMic, &PaintBox::OnPaint, this, &TfrmBrowser::pbMicPaint);

    auto *attributes = new AttributeGroup(client);
    gbAttrs = attributes;
    SetWhiteBackground(gbAttrs);
    tbRate = attributes->tbRate;
    tbVolume = attributes->tbVolume;
    connect(tbRate, &QSlider::valueChanged, this, &TfrmBrowser::tbRateChange);
    connect(tbVolume, &QSlider::valueChanged, this, &TfrmBrowser::tbVolumeChange);

    // The text, with the Find bar that opens under it.
    auto *textPane = new QWidget(client);
    textPane->setGeometry(127, 104, 521, 281);
    reText = new QTextEdit(textPane);
    m_findBar = new FindBar(reText, m_session.get(), textPane);
    auto *textLayout = new QVBoxLayout(textPane);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(0);
    textLayout->addWidget(reText);
    textLayout->addWidget(m_findBar);
    QFont textFont(QStringLiteral("Verdana"));
    textFont.setPointSize(10);
    reText->setFont(textFont);
    reText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Keep the spoken word's selection visible while the text area has no focus.
    QPalette textPalette = reText->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        textPalette.setColor(QPalette::Inactive, role, textPalette.color(QPalette::Active, role));
    reText->setPalette(textPalette);
    reText->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(reText, &QWidget::customContextMenuRequested, this, &TfrmBrowser::showTextMenu);
    QStringList lines;
    for (const char *line : StartingLines)
        lines << QString::fromLatin1(line);
    reText->setPlainText(lines.join(QLatin1Char('\n')));

    chkWatchClipboard = new FittingCheckBox(tr("Automatically speak text you place on the clipboard"), client);
    // Up to the status line's right edge, should its text need the room.
    chkWatchClipboard->setDesignedGeometry(QRect(128, 392, 313, 17), 510);
    SetWhiteBackground(chkWatchClipboard);

    lblStatus = new LinkLabel(client);
    lblStatus->setGeometry(128, 411, 510, 16);
    // On the skin's white panel: black whatever the desktop's theme or an application style
    // sheet, and on the panel itself, not on a band of the sheet's background.
    lblStatus->setStyleSheet(QStringLiteral("background: transparent; color: black;"));
    connect(lblStatus, &QLabel::linkActivated, this, [this] { reportErrors([this] { m_session->continueFromPlace(); }, this); });

    m_enginePanel = new EnginePanel(client, m_session.get());
    lstEngineInfo = m_enginePanel->lstEngineInfo;
    GroupBox1 = m_enginePanel->GroupBox1;
    ProgressBar = m_enginePanel->ProgressBar;
    lblMinVU = m_enginePanel->lblMinVU;
    lblMaxVU = m_enginePanel->lblMaxVU;
    lblVU = m_enginePanel->lblVU;
    memEnginePhonemes = m_enginePanel->memEnginePhonemes;

    // Made now, so the window keeps one size. Its notes sit in a label of their own: a
    // status bar message would be wiped by the first menu item the mouse passes over.
    statusBar()->setSizeGripEnabled(false);
    lblFileStatus = new QLabel(statusBar());
    statusBar()->addWidget(lblFileStatus, 1);

    timWatchClipboard = new QTimer(this);
    timWatchClipboard->setInterval(1000);
    connect(timWatchClipboard, &QTimer::timeout, this, &TfrmBrowser::timWatchClipboardTimer);
    describeControls();
}

// What a screen reader says of each control, and the order Tab visits them in: as they
// are laid out, top to bottom and left to right. The toolbar's links are reached with Tab
// inside it and run with Enter; the "Continue from sentence" link in the same way.
void TfrmBrowser::describeControls()
{
    // A box's name is its value, the voice; the label names what it is.
    Label1->setBuddy(cbVoices);
    cbVoices->setAccessibleDescription(tr("The voice that reads the text"));
    brwToolbar->setAccessibleName(tr("Toolbar"));
    brwToolbar->setAccessibleDescription(tr("The reader's commands as links: Speak, Pause, Stop, Rewind, Back, Skip, Save MP3, Options, Help and Exit"));
    pbMic->setAccessibleName(tr("Tumblecap"));
    pbMic->setAccessibleDescription(tr("The talking face, who moves his mouth while the text is spoken"));
    tbRate->setAccessibleName(tr("Speed"));
    tbRate->setAccessibleDescription(tr("How fast the voice speaks; up is faster"));
    tbVolume->setAccessibleName(tr("Volume"));
    tbVolume->setAccessibleDescription(tr("How loud the voice speaks; up is louder"));
    reText->setAccessibleName(tr("Text"));
    reText->setAccessibleDescription(tr("The text that is read aloud; the word being spoken is selected"));
    chkWatchClipboard->setAccessibleDescription(tr("Reads aloud each text copied in another program"));
    lblStatus->setAccessibleName(tr("Reading progress"));
    lblStatus->setAccessibleDescription(tr("How far the reading has come, or where to continue it"));
    lblStatus->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    lblFileStatus->setAccessibleName(tr("Status"));
    lblFileStatus->setAccessibleDescription(tr("What happened to the last file opened"));
    imgSkin->setAccessibleName(tr("Window background"));

    QWidget *order[] = {cbVoices, brwToolbar, tbRate, tbVolume, reText, chkWatchClipboard, lblStatus};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// What each of the reader's commands does.
void TfrmBrowser::connectActions()
{
    const std::pair<ReaderActions::Command, std::function<void()>> handlers[] = {
        {ReaderActions::OpenTextFile, [this] { m_opener->chooseAndOpen(); }},
        {ReaderActions::ExportAudio, [this] { m_speechSaver->exportAudio(); }},
        {ReaderActions::Exit, [this] { Exit1Click(); }},
        {ReaderActions::Options, [this] { m_options->show(); }},
        {ReaderActions::Paste, [this] { Paste1Click(); }},
        {ReaderActions::Find, [this] { m_findBar->open(); }},
        {ReaderActions::FindNext, [this] { m_findBar->findNext(); }},
        {ReaderActions::FindPrevious, [this] { m_findBar->findPrevious(); }},
        {ReaderActions::ReadingView, [this] { ReadingView1Click(); }},
        {ReaderActions::ZoomIn, [this] { ZoomIn1Click(); }},
        {ReaderActions::ZoomOut, [this] { ZoomOut1Click(); }},
        {ReaderActions::ActualSize, [this] { ActualSize1Click(); }},
        {ReaderActions::Speak, [this] { m_session->speak(); }},
        {ReaderActions::SpeakFromCursor, [this] { SpeakFromCursor(); }},
        {ReaderActions::SpeakFromHere, [this] { m_session->speakFrom(m_actions->action(ReaderActions::SpeakFromHere)->data().toInt()); }},
        {ReaderActions::Pause, [this] { m_session->state() == ReadingSession::State::Paused ? m_session->resume() : m_session->pause(); }},
        {ReaderActions::Stop, [this] { m_session->stop(); }},
        {ReaderActions::Rewind, [this] { m_session->rewind(); }},
        {ReaderActions::BackOneSentence, [this] { m_session->backOneSentence(); }},
        {ReaderActions::SkipForward, [this] { m_session->skipForward(); }},
        {ReaderActions::SaveToMp3, [this] { SaveToMP3(); }},
        {ReaderActions::About, [this] { m_options->showAbout(); }},
        {ReaderActions::OnlineHelp, [this] { OnlineHelp(); }},
        {ReaderActions::SpeakSelection, [this] { m_clipboardReading->speakSelection(); }},
        {ReaderActions::SpeakClipboard, [this] { m_clipboardReading->speakClipboard(); }},
    };
    for (const auto &[command, handler] : handlers)
        m_actions->setHandler(command, handler);
}

void TfrmBrowser::addActions(QMenu *menu, std::initializer_list<int> commands)
{
    for (int command : commands)
        menu->addAction(m_actions->action(ReaderActions::Command(command)));
}

void TfrmBrowser::createMenu()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    addActions(file, {ReaderActions::OpenTextFile});
    m_opener->addMenus(file);
    addActions(file, {ReaderActions::Save, ReaderActions::SaveAs});
    addActions(file, {ReaderActions::ExportAudio, ReaderActions::Exit, ReaderActions::Options});
    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    addActions(edit, {ReaderActions::Paste});
    edit->addSeparator();
    addActions(edit, {ReaderActions::Find, ReaderActions::FindNext, ReaderActions::FindPrevious});
    QMenu *view = menuBar()->addMenu(tr("&View"));
    addActions(view, {ReaderActions::ReadingView});
    view->addSeparator();
    addActions(view, {ReaderActions::ZoomIn, ReaderActions::ZoomOut, ReaderActions::ActualSize});
    view->addSeparator();
    addActions(view, {ReaderActions::Chapters});
    QMenu *speak = menuBar()->addMenu(tr("&Speak"));
    addActions(speak, {ReaderActions::Speak, ReaderActions::SpeakFromCursor, ReaderActions::Pause, ReaderActions::Stop,
                       ReaderActions::Rewind, ReaderActions::BackOneSentence, ReaderActions::SkipForward});
    speak->addSeparator();
    addActions(speak, {ReaderActions::NextChapter, ReaderActions::PreviousChapter});
    speak->addMenu(new SleepTimerMenu(m_sleepTimer.get(), m_chapters->chapters(), speak));
    addActions(menuBar()->addMenu(tr("&MP3")), {ReaderActions::SaveToMp3});
    addActions(menuBar()->addMenu(tr("&Help")), {ReaderActions::About, ReaderActions::OnlineHelp});
}

// Each step may fail; the error is shown and the steps after it are skipped, but the
// window is still created.
void TfrmBrowser::FormCreate()
{
    reportErrors([this] {
        QDir::setCurrent(m_exeDir);
        m_settings = std::make_unique<ReaderSettings>(m_userFiles.settingsFile());
        m_session->setPlaces(std::make_unique<ReadingPlaces>(m_userFiles.settingsFile()));
        m_opener->setRecentFiles(std::make_unique<RecentFiles>(m_userFiles.settingsFile()));
        LoadAvatarImages();
        m_voices->fill(m_settings->selectedVoice(), QLocale::system());
    });
}

void TfrmBrowser::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmBrowser::FormShow()
{
    m_frmOptions->setProductName(Product);
    brwToolbar->Navigate2(QStringLiteral("file://") + m_exeDir + QStringLiteral("toolbar.htm"));
    LoadSettings();
    m_view->apply(m_settings.get());
    // Typing goes to the text: a key pressed in the voice box would change the voice.
    reText->setFocus();
}

void TfrmBrowser::closeEvent(QCloseEvent *event)
{
    if (m_desktop->keepsRunningOnClose()) {
        hide();
        event->ignore();
        return;
    }
    if (!m_unsaved->maySetAside()) {
        event->ignore();
        return;
    }
    m_opener->cancel();
    FormClose();
    event->accept();
}

// A save that fails is reported, and the window closes all the same: the user must
// always be able to leave the program.
void TfrmBrowser::FormClose()
{
    reportErrors([this] {
        SaveSettings();
        m_view->keep();
        m_session->keepPlaceOfReading();
    }, this);
}

void TfrmBrowser::LoadAvatarImages()
{
    m_avatar->loadPictures(m_exeDir);
}

// The voice's pitch is kept per engine; the hidden engine panel describes the voice.
void TfrmBrowser::cbVoicesChange(const SpObjectTokenPtr &token)
{
    spVoice()->setPitch(m_settings->pitch(m_voices->engine()));
    m_enginePanel->describeVoice(token);
}

void TfrmBrowser::SpeakFromCursor()
{
    const QTextCursor cursor = reText->textCursor();
    if (cursor.hasSelection())
        m_session->speakRange(cursor.selectionStart(), cursor.selectionEnd());
    else
        m_session->speakFrom(cursor.position());
}

void TfrmBrowser::showTextMenu(const QPoint &position)
{
    const QPoint inDocument = position + QPoint(reText->horizontalScrollBar()->value(), reText->verticalScrollBar()->value());
    const std::unique_ptr<QMenu> menu(reText->createStandardContextMenu(inDocument));
    QAction *speakFromHere = m_actions->action(ReaderActions::SpeakFromHere);
    speakFromHere->setData(reText->cursorForPosition(position).position());
    QAction *first = menu->actions().value(0);
    menu->insertAction(first, speakFromHere);
    menu->insertSeparator(first);
    // Cut, Paste and Delete there are the user's edits.
    m_unsaved->byUser([&menu, this, position] { menu->exec(reText->viewport()->mapToGlobal(position)); });
}

void TfrmBrowser::tbRateChange()
{
    spVoice()->setRate(-tbRate->value());
}

void TfrmBrowser::tbVolumeChange()
{
    spVoice()->setVolume(100 - tbVolume->value());
}

// Setting a slider to the position it has runs nothing: a stored design position leaves
// the voice at the engine's own rate and volume.
void TfrmBrowser::LoadSettings()
{
    const ReaderSettings::Values values = m_settings->load();
    m_frmOptions->setMainScreenColor(values.mainScreenColor);
    applyMainScreenColor(values.mainScreenColor);
    chkWatchClipboard->setChecked(values.watchClipboard);
    m_frmOptions->setShowAvatar(values.showAvatar);
    tbRate->setValue(values.voiceRate);
    tbVolume->setValue(values.voiceVolume);
    m_session->setSpeechOptions(m_settings->loadSpeech());
    m_desktop->apply(m_settings->loadDesktop());
    m_options->load();
}

void TfrmBrowser::SaveSettings()
{
    ReaderSettings::Values values;
    values.mainScreenColor = m_frmOptions->mainScreenColor();
    values.watchClipboard = chkWatchClipboard->isChecked();
    values.showAvatar = m_frmOptions->showAvatar();
    values.voiceRate = tbRate->value();
    values.voiceVolume = tbVolume->value();
    values.selectedVoice = cbVoices->currentIndex();
    // The colour picked in the options applies with the save, even one the file refuses.
    applyMainScreenColor(values.mainScreenColor);
    m_settings->save(values);
}

// The desktop's text colour may not read on the colour chosen for the text area (light
// text of a dark theme on the light yellow of the default): the text then takes black
// or white.
void TfrmBrowser::applyMainScreenColor(int color)
{
    const QColor background = Win32Color::toQColor(color);
    QPalette palette = reText->palette();
    palette.setColor(QPalette::Base, background);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor desktopText = QApplication::palette().color(group, QPalette::Text);
        palette.setColor(group, QPalette::Text, Contrast::readableText(background, desktopText));
    }
    reText->setPalette(palette);
}

ReadingView *TfrmBrowser::readingView() const
{
    return m_view->readingView();
}

TextZoom *TfrmBrowser::textZoom() const
{
    return m_view->textZoom();
}

void TfrmBrowser::ReadingView1Click()
{
    m_view->toggleReadingView();
}

void TfrmBrowser::ZoomIn1Click()
{
    m_view->zoomIn();
}

void TfrmBrowser::ZoomOut1Click()
{
    m_view->zoomOut();
}

void TfrmBrowser::ActualSize1Click()
{
    m_view->actualSize();
}

// Esc leaves the reading view, as in other programs' full-screen modes.
void TfrmBrowser::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && readingView()->isOn()) {
        reportErrors([this] { ReadingView1Click(); }, this);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TfrmBrowser::showStatus(const QString &text)
{
    lblFileStatus->setText(text);
}

void TfrmBrowser::Paste1Click()
{
    m_unsaved->byUser([this] { reText->paste(); });
}

void TfrmBrowser::OnlineHelp()
{
    m_clipboardReading->replaceText(tr("Please visit our website %1 for help on using this program.").arg(WebSiteHost()));
    m_session->rewind();
    ShellLaunch(this, QStringLiteral("iexplore.exe"), {WebSiteAddress()}, m_exeDir);
}

void TfrmBrowser::Exit1Click()
{
    close();
}

void TfrmBrowser::SaveToMP3()
{
    if (reText->toPlainText().trimmed().isEmpty()) {
        ShowInformationMessage(tr("There is no text to save."));
        return;
    }
    {
        // The window keeps handling events while the text renders: the clipboard watcher
        // must not queue a copied text into the file meanwhile.
        const bool watching = timWatchClipboard->isActive();
        timWatchClipboard->stop();
        const auto restart = qScopeGuard([this, watching] {
            if (watching)
                timWatchClipboard->start();
        });
        m_speechSaver->renderToWave(m_userFiles.waveFile());
    }
    ShellLaunch(this, QStringLiteral("pelvane.exe"), {}, m_exeDir);
}

bool TfrmBrowser::ForceForeground()
{
    return bringToFront(this);
}

// The copy stays on the clipboard for the user to paste: the watcher remembers what it
// took instead, and each copy is spoken once. A copy made while the options are open or
// the watching is off waits.
void TfrmBrowser::timWatchClipboardTimer()
{
    if (m_frmOptions->isVisible() || !chkWatchClipboard->isChecked())
        return;
    // A failed Speak leaves the timer stopped: watching ends until the next start.
    reportErrors([this] {
        const QString text = m_clipboardReading->takeNewCopy();
        if (text.isEmpty())
            return;
        timWatchClipboard->stop();
        ForceForeground();
        m_clipboardReading->speakCopy(text);
        timWatchClipboard->start();
    }, this);
}

bool TfrmBrowser::avatarShown() const
{
    return m_frmOptions && m_frmOptions->showAvatar();
}

const QList<QPixmap> &TfrmBrowser::imgsMic() const
{
    return m_avatar->pictures();
}

void TfrmBrowser::pbMicPaint()
{
    if (avatarShown())
        m_avatar->showRestingFace();
}

int TfrmBrowser::FSentenceStart() const
{
    return m_spokenText->sentenceStart();
}

int TfrmBrowser::FSentenceLength() const
{
    return m_spokenText->sentenceLength();
}

void TfrmBrowser::brwToolbarBeforeNavigate2(const QString &url, bool *cancel)
{
    if (m_actions->runToolbarLink(url))
        *cancel = true;
}

void TfrmBrowser::brwToolbarDownloadComplete()
{
    brwToolbar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    brwToolbar->setFrameShape(QFrame::NoFrame);
    ToolbarLabels::translate(brwToolbar->document());
}
