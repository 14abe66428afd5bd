#include "tfrmbrowser.h"

#include "application.h"
#include "avatarview.h"
#include "exedir.h"
#include "lecternerror.h"
#include "messageboxes.h"
#include "paintbox.h"
#include "phoneset.h"
#include "shelllaunch.h"
#include "recentfiles.h"
#include "spokentexthighlighter.h"
#include "tfrmoptions.h"
#include "webbrowser.h"
#include "whitebackground.h"
#include "win32color.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSlider>
#include <QStatusBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

namespace {

const QString Product = QStringLiteral("Text to Speech 2.1");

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

// The encodings a text can be reopened in, by the name the user knows them by.
struct NamedEncoding {
    const char *label;
    const char *name;
};

const NamedEncoding ReopenEncodings[] = {
    {"Unicode (UTF-8)", "UTF-8"},
    {"Unicode (UTF-16 little-endian)", "UTF-16LE"},
    {"Unicode (UTF-16 big-endian)", "UTF-16BE"},
    {"Western European (Windows-1252)", "windows-1252"},
    {"Western European (ISO-8859-15)", "ISO-8859-15"},
    {"Central European (Windows-1250)", "windows-1250"},
    {"Central European (ISO-8859-2)", "ISO-8859-2"},
    {"Cyrillic (Windows-1251)", "windows-1251"},
    {"Cyrillic (KOI8-R)", "KOI8-R"},
    {"Cyrillic (KOI8-U)", "KOI8-U"},
    {"Greek (Windows-1253)", "windows-1253"},
    {"Turkish (Windows-1254)", "windows-1254"},
    {"Hebrew (Windows-1255)", "windows-1255"},
    {"Arabic (Windows-1256)", "windows-1256"},
    {"Baltic (Windows-1257)", "windows-1257"},
    {"Vietnamese (Windows-1258)", "windows-1258"},
    {"Thai (TIS-620)", "TIS-620"},
    {"Japanese (Shift_JIS)", "Shift_JIS"},
    {"Japanese (EUC-JP)", "EUC-JP"},
    {"Chinese Simplified (GB18030)", "GB18030"},
    {"Chinese Traditional (Big5)", "Big5"},
    {"Korean (EUC-KR)", "EUC-KR"},
};

// Formats whose bytes are text in some encoding: only they can be reopened in another.
bool isTextFormat(DocumentFormat format)
{
    return format == DocumentFormat::PlainText || format == DocumentFormat::Html || format == DocumentFormat::Markdown;
}

// The nine commands a toolbar link may name, in the order they are looked for.
struct ToolbarCommand {
    const char *name;
    void (TfrmBrowser::*run)();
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
    , m_spVoice(std::make_unique<SpVoice>())
{
    setWindowTitle(QStringLiteral("Quellbrook Text To Speech"));
    setWindowIcon(QIcon(m_exeDir + QStringLiteral("lectern.png")));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);
    createControls();
    m_spokenText = new SpokenTextHighlighter(reText);
    m_avatar = std::make_unique<AvatarView>(pbMic);
    createMenu();
    move(236, 148);
    // A file dropped anywhere on the window opens, the text area included.
    setAcceptDrops(true);
    reText->viewport()->installEventFilter(this);
    m_documentLoader = new DocumentLoader(this);
    connect(m_documentLoader, &DocumentLoader::finished, this, &TfrmBrowser::documentLoaded);

    connect(m_spVoice.get(), &SpVoice::StartStream, this, &TfrmBrowser::SpVoiceStartStream);
    connect(m_spVoice.get(), &SpVoice::EndStream, this, &TfrmBrowser::SpVoiceEndStream);
    connect(m_spVoice.get(), &SpVoice::Word, this, &TfrmBrowser::SpVoiceWord);
    connect(m_spVoice.get(), &SpVoice::Sentence, this, &TfrmBrowser::SpVoiceSentence);
    connect(m_spVoice.get(), &SpVoice::Phoneme, this, &TfrmBrowser::SpVoicePhoneme);
    connect(m_spVoice.get(), &SpVoice::Viseme, this, &TfrmBrowser::SpVoiceViseme);
    connect(m_spVoice.get(), &SpVoice::AudioLevel, this, &TfrmBrowser::SpVoiceAudioLevel);
    connect(m_spVoice.get(), &SpVoice::PlaybackFailed, this, &TfrmBrowser::SpVoicePlaybackFailed);
    // A new copy may hold the text spoken last: it is spoken again.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { m_lastSpokenCopy.clear(); });

    FormCreate();
    m_frmOptions = std::make_unique<TfrmOptions>(this, m_exeDir);
    connect(m_frmOptions.get(), &TfrmOptions::saveRequested, this, &TfrmBrowser::frmOptionsSave);
    connect(m_frmOptions.get(), &TfrmOptions::showAvatarChanged, pbMic, &QWidget::setVisible);
    connect(m_frmOptions.get(), &QDialog::finished, this, &QWidget::activateWindow);
    timWatchClipboard->start();
}

TfrmBrowser::~TfrmBrowser()
{
    // Closing the voice's audio output runs the event loop: nothing of the window may
    // run by then, and the voice goes before the parts its handlers use.
    timWatchClipboard->stop();
    m_spVoice->disconnect(this);
    QCoreApplication::removePostedEvents(this);
    m_spVoice.reset();
    FormDestroy();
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
    imgSkin->setPixmap(QPixmap(m_exeDir + QStringLiteral("skin.jpg")));

    Label1 = makeLabel(QStringLiteral("Voice"), client, 504, 10);
    SetWhiteBackground(Label1);

    cbVoices = new QComboBox(client);
    cbVoices->setGeometry(535, 6, 126, cbVoices->sizeHint().height());
    connect(cbVoices, &QComboBox::activated, this, [this] { reportErrors([this] { cbVoicesChange(); }, this); });

    brwToolbar = new WebBrowser(client);
    brwToolbar->setGeometry(16, 40, 641, 57);
    connect(brwToolbar, &WebBrowser::BeforeNavigate2, this, &TfrmBrowser::brwToolbarBeforeNavigate2);
    connect(brwToolbar, &WebBrowser::DownloadComplete, this, &TfrmBrowser::brwToolbarDownloadComplete);

    pbMic = new PaintBox(client);
    pbMic->setGeometry(8, 104, 97, 104);
    connect(pbMic, &PaintBox::OnPaint, this, &TfrmBrowser::pbMicPaint);

    createAttributeGroup(client);

    reText = new QTextEdit(client);
    reText->setGeometry(127, 104, 521, 281);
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
    QStringList lines;
    for (const char *line : StartingLines)
        lines << QString::fromLatin1(line);
    reText->setPlainText(lines.join(QLatin1Char('\n')));

    chkWatchClipboard = new QCheckBox(QStringLiteral("Automatically speak text you place on the clipboard"), client);
    chkWatchClipboard->setGeometry(128, 392, 313, 17);
    SetWhiteBackground(chkWatchClipboard);

    lstEngineInfo = new QListWidget(client);
    lstEngineInfo->hide();

    createVuGroup(client);

    // Made now, so the window keeps one size. Its notes sit in a label of their own: a
    // status bar message would be wiped by the first menu item the mouse passes over.
    statusBar()->setSizeGripEnabled(false);
    lblStatus = new QLabel(statusBar());
    statusBar()->addWidget(lblStatus, 1);

    timWatchClipboard = new QTimer(this);
    timWatchClipboard->setInterval(1000);
    connect(timWatchClipboard, &QTimer::timeout, this, &TfrmBrowser::timWatchClipboardTimer);
}

void TfrmBrowser::createAttributeGroup(QWidget *parent)
{
    gbAttrs = new QGroupBox(parent);
    gbAttrs->setGeometry(16, 208, 96, 201);
    SetWhiteBackground(gbAttrs);
    makeLabel(QStringLiteral("Speed"), gbAttrs, 8, 16);
    makeLabel(QStringLiteral("Volume"), gbAttrs, 48, 16);
    makeLabel(QStringLiteral("0"), gbAttrs, 61, 109);

    // Both sliders run from their minimum at the top; they start at their design positions.
    tbRate = new QSlider(Qt::Vertical, gbAttrs);
    tbRate->setGeometry(8, 32, 33, 161);
    tbRate->setRange(-10, 10);
    tbRate->setInvertedAppearance(true);
    tbRate->setTickPosition(QSlider::TicksRight);
    tbRate->setTickInterval(1);
    tbRate->setPageStep(1);
    tbRate->setValue(-10);
    connect(tbRate, &QSlider::valueChanged, this, &TfrmBrowser::tbRateChange);

    tbVolume = new QSlider(Qt::Vertical, gbAttrs);
    tbVolume->setGeometry(48, 32, 33, 161);
    tbVolume->setRange(0, 100);
    tbVolume->setInvertedAppearance(true);
    tbVolume->setTickPosition(QSlider::NoTicks);
    tbVolume->setSingleStep(1);
    tbVolume->setValue(100);
    connect(tbVolume, &QSlider::valueChanged, this, &TfrmBrowser::tbVolumeChange);
}

void TfrmBrowser::createVuGroup(QWidget *parent)
{
    GroupBox1 = new QGroupBox(QStringLiteral(" VU Meter "), parent);
    GroupBox1->setGeometry(8, 410, 120, 60);
    ProgressBar = new QProgressBar(GroupBox1);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    lblMinVU = new QLabel(QStringLiteral("0"), GroupBox1);
    lblMaxVU = new QLabel(QStringLiteral("100"), GroupBox1);
    lblVU = new QLabel(QStringLiteral("0"), GroupBox1);
    memEnginePhonemes = new QPlainTextEdit(GroupBox1);
    memEnginePhonemes->setReadOnly(true);
    GroupBox1->hide();
}

// A menu command reports its errors to the user where it ran.
void TfrmBrowser::addCommand(QMenu *menu, const QString &text, const QKeySequence &shortcut, void (TfrmBrowser::*command)())
{
    menu->addAction(text, shortcut, this, [this, command] { reportErrors([this, command] { (this->*command)(); }, this); });
}

void TfrmBrowser::createMenu()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    addCommand(file, QStringLiteral("Open Text File"), QKeySequence(), &TfrmBrowser::OpenTextFile1Click);
    createDocumentMenus(file);
    addCommand(file, QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_E), &TfrmBrowser::Exit1Click);
    addCommand(file, QStringLiteral("&Options"), QKeySequence(Qt::CTRL | Qt::Key_O), &TfrmBrowser::Options1Click);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    addCommand(edit, QStringLiteral("Paste"), QKeySequence(), &TfrmBrowser::Paste1Click);

    QMenu *speak = menuBar()->addMenu(QStringLiteral("&Speak"));
    addCommand(speak, QStringLiteral("&Speak"), QKeySequence(Qt::CTRL | Qt::Key_S), &TfrmBrowser::Speak);
    addCommand(speak, QStringLiteral("&Pause"), QKeySequence(Qt::CTRL | Qt::Key_P), &TfrmBrowser::Pause);
    addCommand(speak, QStringLiteral("S&top"), QKeySequence(Qt::CTRL | Qt::Key_T), &TfrmBrowser::Stop);
    addCommand(speak, QStringLiteral("&Rewind"), QKeySequence(Qt::CTRL | Qt::Key_R), &TfrmBrowser::Rewind);
    addCommand(speak, QStringLiteral("Skip forward"), QKeySequence(), &TfrmBrowser::SkipForward);

    QMenu *mp3 = menuBar()->addMenu(QStringLiteral("&MP3"));
    addCommand(mp3, QStringLiteral("&Save To MP3"), QKeySequence(Qt::CTRL | Qt::Key_M), &TfrmBrowser::SaveToMP3);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    addCommand(help, QStringLiteral("About"), QKeySequence(), &TfrmBrowser::About1Click);
    addCommand(help, QStringLiteral("Online Help"), QKeySequence(Qt::Key_F1), &TfrmBrowser::OnlineHelp);
}

// Each step may fail; the error is shown and the steps after it are skipped, but the
// window is still created.
void TfrmBrowser::FormCreate()
{
    reportErrors([this] {
        QDir::setCurrent(m_exeDir);
        m_settings = std::make_unique<ReaderSettings>(m_exeDir + QStringLiteral("config.dat"));
        m_recentFiles = std::make_unique<RecentFiles>(m_exeDir + QStringLiteral("config.dat"));
        LoadAvatarImages();
        m_spVoice->setEventInterests(SVEAllEvents);
        buildVoiceList();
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
}

void TfrmBrowser::closeEvent(QCloseEvent *event)
{
    m_documentLoader->cancel();
    FormClose();
    event->accept();
}

// A save that fails is reported, and the window closes all the same: the user must
// always be able to leave the program.
void TfrmBrowser::FormClose()
{
    reportErrors([this] { SaveSettings(); }, this);
}

void TfrmBrowser::FormDestroy()
{
    m_voiceTokens.clear();
}

void TfrmBrowser::LoadAvatarImages()
{
    m_avatar->loadPictures(m_exeDir);
}

void TfrmBrowser::buildVoiceList()
{
    const SpObjectTokens voices = m_spVoice->GetVoices(QString(), QString());
    for (const SpObjectTokenPtr &token : voices) {
        QString name = token->GetDescription(0);
        const qsizetype microsoft = name.indexOf(QLatin1String("Microsoft "), 0, Qt::CaseInsensitive);
        if (microsoft >= 0)
            name.remove(microsoft, 10);
        // Kept sorted by name, so an entry's index is its place in sorted order.
        int row = 0;
        while (row < cbVoices->count() && cbVoices->itemText(row).compare(name, Qt::CaseInsensitive) <= 0)
            ++row;
        cbVoices->insertItem(row, name);
        m_voiceTokens.insert(row, token);
    }
    if (cbVoices->count() == 0)
        return;
    const std::optional<int> stored = m_settings->selectedVoice();
    if (!stored) {
        cbVoices->setCurrentIndex(voiceForLocale(QLocale::system()));
    } else {
        // A voice removed since the last save, or none chosen, falls back to the first.
        cbVoices->setCurrentIndex(*stored >= 0 && *stored < cbVoices->count() ? *stored : 0);
    }
    cbVoicesChange();
}

// Before any voice has been chosen, the one speaking the user's language: the list
// starts with voices most users cannot follow.
int TfrmBrowser::voiceForLocale(const QLocale &locale) const
{
    const QString tag = locale.bcp47Name();
    const QStringList wanted{tag, tag.section(QLatin1Char('-'), 0, 0), QStringLiteral("en-US"), QStringLiteral("en")};
    for (const QString &language : wanted) {
        for (int row = 0; row < m_voiceTokens.size(); ++row) {
            if (m_voiceTokens.at(row)->GetAttribute(QStringLiteral("Language")).compare(language, Qt::CaseInsensitive) == 0)
                return row;
        }
    }
    return 0;
}

void TfrmBrowser::cbVoicesChange()
{
    lstEngineInfo->clear();
    const int index = cbVoices->currentIndex();
    if (index < 0)
        return;
    const SpObjectTokenPtr &token = m_voiceTokens.at(index);
    m_spVoice->setVoice(token);
    for (const char *attribute : {"Name", "Vendor", "Age", "Gender", "Language"}) {
        const QString name = QString::fromLatin1(attribute);
        lstEngineInfo->addItem(QStringLiteral("%1: %2").arg(name, token->GetAttribute(name)));
    }
    lstEngineInfo->addItem(QStringLiteral("Reg key: %1").arg(token->Id()));
}

void TfrmBrowser::Speak()
{
    if (FPaused) {
        m_spVoice->Resume();
        FPaused = false;
    } else {
        m_spVoice->Speak(reText->toPlainText(), SVSFlagsAsync);
    }
}

void TfrmBrowser::Pause()
{
    m_spVoice->Pause();
    FPaused = true;
}

void TfrmBrowser::Stop()
{
    m_spVoice->Skip(QStringLiteral("Sentence"), 2147483647);
}

void TfrmBrowser::SkipForward()
{
    m_spVoice->Skip(QStringLiteral("Sentence"), 3);
}

void TfrmBrowser::Rewind()
{
    Stop();
    Speak();
}

void TfrmBrowser::tbRateChange()
{
    m_spVoice->setRate(-tbRate->value());
}

void TfrmBrowser::tbVolumeChange()
{
    m_spVoice->setVolume(100 - tbVolume->value());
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

void TfrmBrowser::applyMainScreenColor(int color)
{
    QPalette palette = reText->palette();
    palette.setColor(QPalette::Base, Win32Color::toQColor(color));
    reText->setPalette(palette);
}

void TfrmBrowser::frmOptionsSave(bool *saved)
{
    *saved = reportErrors([this] { SaveSettings(); }, m_frmOptions.get());
}

void TfrmBrowser::OpenTextFile1Click()
{
    // Made on first use: a file dialog takes tens of milliseconds to build, which the
    // window's start need not wait for.
    if (!OpenDialog1) {
        OpenDialog1 = new QFileDialog(this);
        OpenDialog1->setFileMode(QFileDialog::ExistingFile);
        OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
        OpenDialog1->setNameFilters(DocumentFormats::nameFilters());
    }
    if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty())
        return;
    OpenDocument(OpenDialog1->selectedFiles().constFirst());
}

void TfrmBrowser::OpenDocument(const QString &fileName, const ImportOptions &options)
{
    if (!m_documentLoader->open(fileName, options)) {
        showStatus(QStringLiteral("Still opening the last file; try again once it is open."));
        return;
    }
    m_documentProgress = new QProgressDialog(QStringLiteral("Opening %1...").arg(QFileInfo(fileName).fileName()),
                                             QStringLiteral("Cancel"), 0, 100, this);
    m_documentProgress->setWindowTitle(windowTitle());
    m_documentProgress->setWindowModality(Qt::WindowModal);
    m_documentProgress->setMinimumDuration(500);
    m_documentProgress->setAutoClose(false);
    m_documentProgress->setAutoReset(false);
    connect(m_documentProgress, &QProgressDialog::canceled, m_documentLoader, &DocumentLoader::cancel);
    connect(m_documentLoader, &DocumentLoader::progressChanged, m_documentProgress, &QProgressDialog::setValue);
    // The box shows itself once the minimum duration has passed from here.
    m_documentProgress->setValue(0);
}

bool TfrmBrowser::isOpeningDocument() const
{
    return m_documentLoader->isLoading();
}

void TfrmBrowser::OpenCommandLineFile(const QStringList &arguments, const QString &startDirectory)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A document to open"));
    if (!parser.parse(arguments)) {
        ShowErrorMessage(parser.errorText(), this);
        return;
    }
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return;
    // A desktop entry may hand over a file:// address instead of a path.
    const QUrl url(files.constFirst());
    const QString file = url.isLocalFile() ? url.toLocalFile() : files.constFirst();
    OpenDocument(QDir(startDirectory).absoluteFilePath(file));
}

void TfrmBrowser::documentLoaded(const DocumentLoader::Result &result)
{
    // Done with before any box below runs an event loop of its own: reset() stops the timer
    // that would show it, and its Cancel no longer reaches the loader, which may be busy
    // with the next file by then. Deleted later, as a modal progress box may be inside
    // setValue(), which runs the event loop.
    m_documentLoader->disconnect(m_documentProgress);
    m_documentProgress->disconnect(m_documentLoader);
    m_documentProgress->reset();
    m_documentProgress->hide();
    m_documentProgress->deleteLater();
    m_documentProgress = nullptr;
    using Outcome = DocumentLoader::Result::Outcome;
    switch (result.outcome) {
    case Outcome::Loaded:
        reportErrors([this, &result] { showDocument(result); }, this);
        break;
    case Outcome::PasswordNeeded:
    case Outcome::WrongPassword:
        askForPassword(result);
        break;
    case Outcome::Canceled:
        showStatus(QStringLiteral("Opening %1 was cancelled; the text is as it was.").arg(QFileInfo(result.fileName).fileName()));
        break;
    case Outcome::Failed:
        reportErrors([&result] { throw LecternError(result.error); }, this);
        break;
    }
}

void TfrmBrowser::askForPassword(const DocumentLoader::Result &result)
{
    bool entered = false;
    const QString password = QInputDialog::getText(this, windowTitle(), result.error + QStringLiteral("\n\nPassword:"),
                                                   QLineEdit::Password, QString(), &entered);
    if (!entered)
        return;
    ImportOptions options = result.options;
    options.password = password;
    OpenDocument(result.fileName, options);
}

// The new text replaces the old as one step that Undo takes back; the voice stops, as
// what it was reading is gone.
void TfrmBrowser::showDocument(const DocumentLoader::Result &result)
{
    Stop();
    if (FPaused) {
        m_spVoice->Resume();
        FPaused = false;
    }
    QTextCursor cursor(reText->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setCharFormat(QTextCharFormat());
    cursor.insertFragment(QTextDocumentFragment(result.text.get()));
    cursor.endEditBlock();
    reText->moveCursor(QTextCursor::Start);
    m_documentFile = result.fileName;
    m_documentFormat = result.format;
    mnuReopenWithEncoding->menuAction()->setEnabled(isTextFormat(result.format));
    showStatus(QStringLiteral("Opened %1").arg(result.document.title));
    if (m_recentFiles)
        m_recentFiles->add(result.fileName);
}

void TfrmBrowser::createDocumentMenus(QMenu *file)
{
    mnuRecentFiles = file->addMenu(QStringLiteral("Recent Files"));
    connect(mnuRecentFiles, &QMenu::aboutToShow, this, [this] { reportErrors([this] { mnuRecentFilesShow(); }, this); });
    mnuReopenWithEncoding = file->addMenu(QStringLiteral("Reopen with Encoding"));
    mnuReopenWithEncoding->menuAction()->setEnabled(false);
    for (const NamedEncoding &encoding : ReopenEncodings) {
        const QByteArray name(encoding.name);
        mnuReopenWithEncoding->addAction(QString::fromLatin1(encoding.label), this, [this, name] {
            ImportOptions options;
            options.encoding = name;
            OpenDocument(m_documentFile, options);
        });
    }
}

// Files that are gone are taken off the list as it opens, with a word in the status bar.
void TfrmBrowser::mnuRecentFilesShow()
{
    mnuRecentFiles->clear();
    if (!m_recentFiles)
        return;
    QStringList present;
    QStringList gone;
    for (const QString &file : m_recentFiles->files())
        (QFileInfo::exists(file) ? present : gone).append(file);
    for (int index = 0; index < present.size(); ++index) {
        const QString file = present.at(index);
        QAction *action = mnuRecentFiles->addAction(QStringLiteral("&%1 %2").arg(index + 1).arg(QFileInfo(file).fileName()),
                                                    this, [this, file] { OpenDocument(file); });
        action->setToolTip(QDir::toNativeSeparators(file));
        action->setData(file);
    }
    if (present.isEmpty())
        mnuRecentFiles->addAction(QStringLiteral("(none)"))->setEnabled(false);
    if (gone.isEmpty())
        return;
    showStatus(gone.size() == 1
                   ? QStringLiteral("%1 is no longer there and was taken off the recent files.").arg(QDir::toNativeSeparators(gone.first()))
                   : QStringLiteral("%1 recent files are no longer there and were taken off the list.").arg(gone.size()));
    m_recentFiles->remove(gone);
}

void TfrmBrowser::showStatus(const QString &text)
{
    lblStatus->setText(text);
}

QString TfrmBrowser::droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

void TfrmBrowser::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmBrowser::dropEvent(QDropEvent *event)
{
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    OpenDocument(file);
}

// The text area would take a dropped file's name as text to insert: a file opens instead.
bool TfrmBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != reText->viewport())
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (droppedFile(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (droppedFile(drop->mimeData()).isEmpty())
            return false;
        dropEvent(drop);
        return true;
    }
    default:
        return false;
    }
}

void TfrmBrowser::Paste1Click()
{
    reText->paste();
}

void TfrmBrowser::OnlineHelp()
{
    replaceText(QStringLiteral("Please visit our website %1 for help on using this program.").arg(WebSiteHost()));
    Stop();
    Speak();
    ShellLaunch(this, QStringLiteral("iexplore.exe"), {WebSiteAddress()}, m_exeDir);
}

void TfrmBrowser::Exit1Click()
{
    close();
}

void TfrmBrowser::Options1Click()
{
    m_frmOptions->exec();
}

void TfrmBrowser::About1Click()
{
    m_frmOptions->showHelpPage();
    m_frmOptions->exec();
}

void TfrmBrowser::SaveToMP3()
{
    if (reText->toPlainText().trimmed().isEmpty()) {
        ShowInformationMessage(QStringLiteral("There is no text to save."));
        return;
    }
    renderTextToWave(m_exeDir + QStringLiteral("temp.wav"));
    ShellLaunch(this, QStringLiteral("pelvane.exe"), {}, m_exeDir);
}

// The cursor and the loudspeakers are given back whatever happens, and a rendering that
// fails leaves no half-written file behind.
void TfrmBrowser::renderTextToWave(const QString &fileName)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The window keeps handling events while the text renders: the clipboard watcher
    // must not queue a copied text into the file meanwhile.
    const bool watching = timWatchClipboard->isActive();
    timWatchClipboard->stop();
    const auto restore = qScopeGuard([this, watching] {
        m_spVoice->setAudioOutputStream(nullptr);
        QApplication::restoreOverrideCursor();
        if (watching)
            timWatchClipboard->start();
    });
    if (!m_spFileStream)
        m_spFileStream = std::make_unique<SpFileStream>();
    auto discard = qScopeGuard([this] {
        m_spVoice->setAudioOutputStream(nullptr);
        m_spFileStream.reset();
    });
    m_spFileStream->setFormatType(SAFT44kHz16BitMono);
    m_spVoice->setAllowAudioOutputFormatChangesOnNextSet(false);
    m_spFileStream->Open(fileName, SSFMCreateForWrite, false);
    m_spVoice->setAudioOutputStream(m_spFileStream.get());
    // A long text takes a while: show how far the rendering has got.
    QProgressDialog progress(QStringLiteral("Saving the speech for the MP3 recorder..."), QString(), 0, 100, this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(700);
    connect(m_spVoice.get(), &SpVoice::RenderProgress, &progress, [&progress](int, int percent) {
        progress.setValue(percent);
    });
    m_spVoice->Speak(reText->toPlainText(), SVSFDefault);
    m_spFileStream->Close();
    discard.dismiss();
}

bool TfrmBrowser::ForceForeground()
{
    if (isMinimized())
        showNormal();
    if (isActiveWindow())
        return true;
    raise();
    activateWindow();
    return isActiveWindow();
}

// The copy stays on the clipboard for the user to paste: the watcher remembers what it
// spoke instead, and speaks each copy once. What a password manager marks as secret is
// neither spoken nor shown.
void TfrmBrowser::timWatchClipboardTimer()
{
    // A failed Speak leaves the timer stopped: watching ends until the next start.
    reportErrors([this] { speakNewCopy(); }, this);
}

void TfrmBrowser::speakNewCopy()
{
    if (m_frmOptions->isVisible())
        return;
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    const QString text = copied ? copied->text() : QString();
    if (!chkWatchClipboard->isChecked() || text.toUcs4().size() <= 1 || text == m_lastSpokenCopy)
        return;
    if (copied->data(QStringLiteral("x-kde-passwordManagerHint")) == "secret")
        return;
    m_lastSpokenCopy = text;
    timWatchClipboard->stop();
    ForceForeground();
    // Pasting over everything is one step for Undo: Ctrl+Z brings the earlier text back.
    reText->selectAll();
    reText->paste();
    Speak();
    timWatchClipboard->start();
}

void TfrmBrowser::replaceText(const QString &text)
{
    QTextCursor cursor(reText->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text, QTextCharFormat());
    cursor.endEditBlock();
}

void TfrmBrowser::SpVoicePlaybackFailed(const QString &message)
{
    FPaused = false;
    Application::reportError(message);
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

void TfrmBrowser::SpVoiceStartStream(int)
{
    FFirstSentence = true;
    memEnginePhonemes->clear();
}

void TfrmBrowser::SpVoiceEndStream(int)
{
    m_spokenText->endSpeech();
}

void TfrmBrowser::SpVoiceWord(int, int characterPosition, int length)
{
    m_spokenText->showWord(characterPosition, length);
}

void TfrmBrowser::SpVoiceSentence(int, int characterPosition, int length)
{
    m_spokenText->showSentence(characterPosition, length);
    if (!FFirstSentence)
        appendToPhonemeLog(QStringLiteral("\n"));
    FFirstSentence = false;
}

void TfrmBrowser::SpVoicePhoneme(int, int, int, int currentPhoneId)
{
    const QString name = PhoneSet::phoneName(currentPhoneId);
    if (currentPhoneId == PhoneSet::Silence || name.isEmpty())
        return;
    appendToPhonemeLog(name + QLatin1Char('-'));
}

void TfrmBrowser::appendToPhonemeLog(const QString &text)
{
    memEnginePhonemes->moveCursor(QTextCursor::End);
    memEnginePhonemes->insertPlainText(text);
}

void TfrmBrowser::SpVoiceViseme(int, int, int, int currentVisemeId)
{
    if (avatarShown())
        m_avatar->showViseme(currentVisemeId);
}

void TfrmBrowser::SpVoiceAudioLevel(int, int audioLevel)
{
    ProgressBar->setValue(audioLevel);
    lblVU->setText(QString::number(audioLevel));
}

void TfrmBrowser::brwToolbarBeforeNavigate2(const QString &url, bool *cancel)
{
    static const ToolbarCommand commands[] = {
        {"speak.cmd", &TfrmBrowser::Speak},
        {"pause.cmd", &TfrmBrowser::Pause},
        {"stop.cmd", &TfrmBrowser::Stop},
        {"skipforward.cmd", &TfrmBrowser::SkipForward},
        {"rewind.cmd", &TfrmBrowser::Rewind},
        {"save2mp3.cmd", &TfrmBrowser::SaveToMP3},
        {"help.cmd", &TfrmBrowser::OnlineHelp},
        {"exit.cmd", &TfrmBrowser::Exit1Click},
        {"options.cmd", &TfrmBrowser::Options1Click},
    };
    for (const ToolbarCommand &command : commands) {
        if (url.contains(QLatin1String(command.name), Qt::CaseSensitive)) {
            *cancel = true;
            // Commands started from the toolbar page fail silently: the page is the
            // user's own, and a box at every click of a broken link would be worse.
            ignoreErrors([this, &command] { (this->*command.run)(); });
            return;
        }
    }
}

void TfrmBrowser::brwToolbarDownloadComplete()
{
    brwToolbar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    brwToolbar->setFrameShape(QFrame::NoFrame);
}
