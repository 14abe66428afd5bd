#include "tfrmbrowser.h"

#include "application.h"
#include "exedir.h"
#include "lecternerror.h"
#include "paintbox.h"
#include "shelllaunch.h"
#include "textfile.h"
#include "tfrmoptions.h"
#include "webbrowser.h"
#include "whitebackground.h"
#include "win32color.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSlider>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

namespace {

const QString OptionsSection = QStringLiteral("Options");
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

const char *const AvatarFiles[] = {
    "tc.bmp", "tc_mouth_2.bmp", "tc_mouth_3.bmp", "tc_mouth_4.bmp", "tc_mouth_5.bmp",
    "tc_mouth_6.bmp", "tc_mouth_7.bmp", "tc_mouth_8.bmp", "tc_mouth_9.bmp", "tc_mouth_10.bmp",
    "tc_mouth_11.bmp", "tc_mouth_12.bmp", "tc_mouth_13.bmp", "tc_eyes_narrow.bmp",
    "tc_eyes_closed.bmp",
};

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

// A picture with the colour of its lower-left pixel made transparent.
QPixmap maskedBitmap(const QString &fileName)
{
    QImage image;
    if (!image.load(fileName, "BMP"))
        throw LecternError(QStringLiteral("Cannot load the picture %1: the file is missing or is not a bitmap")
                               .arg(QDir::toNativeSeparators(fileName)));
    QPixmap pixmap = QPixmap::fromImage(image);
    const QColor transparent = image.pixelColor(0, image.height() - 1);
    pixmap.setMask(pixmap.createMaskFromColor(transparent, Qt::MaskInColor));
    return pixmap;
}

} // namespace

const QStringList TfrmBrowser::PhonemeNames = {
    QStringLiteral("-"), QStringLiteral("!"), QStringLiteral("&"), QStringLiteral(","),
    QStringLiteral("."), QStringLiteral("?"), QStringLiteral("_"), QStringLiteral("1"),
    QStringLiteral("2"), QStringLiteral("aa"), QStringLiteral("ae"), QStringLiteral("ah"),
    QStringLiteral("ao"), QStringLiteral("aw"), QStringLiteral("ax"), QStringLiteral("ay"),
    QStringLiteral("b"), QStringLiteral("ch"), QStringLiteral("d"), QStringLiteral("dh"),
    QStringLiteral("eh"), QStringLiteral("er"), QStringLiteral("ey"), QStringLiteral("f"),
    QStringLiteral("g"), QStringLiteral("h"), QStringLiteral("ih"), QStringLiteral("iy"),
    QStringLiteral("jh"), QStringLiteral("k"), QStringLiteral("l"), QStringLiteral("m"),
    QStringLiteral("n"), QStringLiteral("ng"), QStringLiteral("ow"), QStringLiteral("oy"),
    QStringLiteral("p"), QStringLiteral("r"), QStringLiteral("s"), QStringLiteral("sh"),
    QStringLiteral("t"), QStringLiteral("th"), QStringLiteral("uh"), QStringLiteral("uw"),
    QStringLiteral("v"), QStringLiteral("w"), QStringLiteral("y"), QStringLiteral("z"),
    QStringLiteral("zh"),
};

const int TfrmBrowser::VisemeImage[22] = {0, 11, 11, 11, 10, 11, 9, 2, 13, 9, 12, 11, 9, 3, 6, 7, 8, 5, 4, 7, 9, 1};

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
    createMenu();
    move(236, 148);

    connect(m_spVoice.get(), &SpVoice::StartStream, this, &TfrmBrowser::SpVoiceStartStream);
    connect(m_spVoice.get(), &SpVoice::EndStream, this, &TfrmBrowser::SpVoiceEndStream);
    connect(m_spVoice.get(), &SpVoice::Word, this, &TfrmBrowser::SpVoiceWord);
    connect(m_spVoice.get(), &SpVoice::Sentence, this, &TfrmBrowser::SpVoiceSentence);
    connect(m_spVoice.get(), &SpVoice::Phoneme, this, &TfrmBrowser::SpVoicePhoneme);
    connect(m_spVoice.get(), &SpVoice::Viseme, this, &TfrmBrowser::SpVoiceViseme);
    connect(m_spVoice.get(), &SpVoice::AudioLevel, this, &TfrmBrowser::SpVoiceAudioLevel);

    FormCreate();
    m_frmOptions = std::make_unique<TfrmOptions>(this, m_exeDir);
    timWatchClipboard->start();
}

TfrmBrowser::~TfrmBrowser()
{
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
    connect(cbVoices, &QComboBox::activated, this, &TfrmBrowser::cbVoicesChange);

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

    timWatchClipboard = new QTimer(this);
    timWatchClipboard->setInterval(1000);
    connect(timWatchClipboard, &QTimer::timeout, this, &TfrmBrowser::timWatchClipboardTimer);

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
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

void TfrmBrowser::createMenu()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Open Text File"), this, &TfrmBrowser::OpenTextFile1Click);
    file->addAction(QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_E), this, &TfrmBrowser::Exit1Click);
    file->addAction(QStringLiteral("&Options"), QKeySequence(Qt::CTRL | Qt::Key_O), this, &TfrmBrowser::Options1Click);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("Paste"), this, &TfrmBrowser::Paste1Click);

    QMenu *speak = menuBar()->addMenu(QStringLiteral("&Speak"));
    speak->addAction(QStringLiteral("&Speak"), QKeySequence(Qt::CTRL | Qt::Key_S), this, &TfrmBrowser::Speak);
    speak->addAction(QStringLiteral("&Pause"), QKeySequence(Qt::CTRL | Qt::Key_P), this, &TfrmBrowser::Pause);
    speak->addAction(QStringLiteral("S&top"), QKeySequence(Qt::CTRL | Qt::Key_T), this, &TfrmBrowser::Stop);
    speak->addAction(QStringLiteral("&Rewind"), QKeySequence(Qt::CTRL | Qt::Key_R), this, &TfrmBrowser::Rewind);
    speak->addAction(QStringLiteral("Skip forward"), this, &TfrmBrowser::SkipForward);

    QMenu *mp3 = menuBar()->addMenu(QStringLiteral("&MP3"));
    mp3->addAction(QStringLiteral("&Save To MP3"), QKeySequence(Qt::CTRL | Qt::Key_M), this, &TfrmBrowser::SaveToMP3);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("About"), this, &TfrmBrowser::About1Click);
    help->addAction(QStringLiteral("Online Help"), QKeySequence(Qt::Key_F1), this, &TfrmBrowser::OnlineHelp);
}

// Each step may fail; the error is shown and the steps after it are skipped, but the
// window is still created.
void TfrmBrowser::FormCreate()
{
    try {
        QDir::setCurrent(m_exeDir);
        m_settingsFile = std::make_unique<IniFile>(m_exeDir + QStringLiteral("config.dat"));
        LoadAvatarImages();
        m_spVoice->setEventInterests(SVEAllEvents);
        buildVoiceList();
    } catch (const LecternError &error) {
        Application::reportError(error.message());
    }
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
    QLabel *lblProduct = m_frmOptions->lblProduct;
    lblProduct->setText(Product);
    QPalette palette = lblProduct->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    lblProduct->setPalette(palette);
    brwToolbar->Navigate2(QStringLiteral("file://") + m_exeDir + QStringLiteral("toolbar.htm"));
    LoadSettings();
}

void TfrmBrowser::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

// A save that fails is reported, and the window closes all the same: the user must
// always be able to leave the program.
void TfrmBrowser::FormClose()
{
    try {
        SaveSettings();
    } catch (const LecternError &error) {
        Application::reportError(error.message());
    }
}

void TfrmBrowser::FormDestroy()
{
    m_voiceTokens.clear();
}

void TfrmBrowser::LoadAvatarImages()
{
    imgsMic.clear();
    for (const char *file : AvatarFiles)
        imgsMic << maskedBitmap(m_exeDir + QString::fromLatin1(file));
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
    const QString stored = m_settingsFile->ReadString(OptionsSection, QStringLiteral("SelectedVoice"), QString());
    if (stored.isNull()) {
        cbVoices->setCurrentIndex(voiceForLocale(QLocale::system()));
    } else {
        // A voice removed since the last save, or none chosen, falls back to the first.
        const int index = IniFile::parseInteger(stored, -1);
        cbVoices->setCurrentIndex(index >= 0 && index < cbVoices->count() ? index : 0);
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

void TfrmBrowser::LoadSettings()
{
    ColorSwatch *swatch = m_frmOptions->shpMainScreenColor;
    swatch->setBrushColor(m_settingsFile->ReadInteger(OptionsSection, QStringLiteral("MainScreenColor"), Win32Color::InfoBackground));
    QPalette palette = reText->palette();
    palette.setColor(QPalette::Base, Win32Color::toQColor(swatch->brushColor()));
    reText->setPalette(palette);
    chkWatchClipboard->setChecked(m_settingsFile->ReadBool(OptionsSection, QStringLiteral("WatchClipboard"), true));
    m_frmOptions->chkShowAvatar->setChecked(m_settingsFile->ReadBool(OptionsSection, QStringLiteral("ShowAvatar"), true));
    tbRate->setValue(m_settingsFile->ReadInteger(OptionsSection, QStringLiteral("VoiceRate"), 0));
    tbVolume->setValue(m_settingsFile->ReadInteger(OptionsSection, QStringLiteral("VoiceVolume"), 50));
}

void TfrmBrowser::SaveSettings()
{
    const int color = m_frmOptions->shpMainScreenColor->brushColor();
    m_settingsFile->WriteInteger(OptionsSection, QStringLiteral("MainScreenColor"), color);
    QPalette palette = reText->palette();
    palette.setColor(QPalette::Base, Win32Color::toQColor(color));
    reText->setPalette(palette);
    m_settingsFile->WriteBool(OptionsSection, QStringLiteral("WatchClipboard"), chkWatchClipboard->isChecked());
    m_settingsFile->WriteBool(OptionsSection, QStringLiteral("ShowAvatar"), m_frmOptions->chkShowAvatar->isChecked());
    m_settingsFile->WriteInteger(OptionsSection, QStringLiteral("VoiceRate"), tbRate->value());
    m_settingsFile->WriteInteger(OptionsSection, QStringLiteral("VoiceVolume"), tbVolume->value());
    m_settingsFile->WriteInteger(OptionsSection, QStringLiteral("SelectedVoice"), cbVoices->currentIndex());
}

void TfrmBrowser::OpenTextFile1Click()
{
    if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty())
        return;
    const QString text = TextFile::read(OpenDialog1->selectedFiles().constFirst());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    reText->setPlainText(text);
}

void TfrmBrowser::Paste1Click()
{
    reText->paste();
}

void TfrmBrowser::OnlineHelp()
{
    reText->setPlainText(QStringLiteral("Please visit our website %1 for help on using this program.").arg(WebSiteHost()));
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
    m_frmOptions->PageControl1->setCurrentIndex(0);
    m_frmOptions->exec();
}

void TfrmBrowser::SaveToMP3()
{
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

void TfrmBrowser::timWatchClipboardTimer()
{
    if (m_frmOptions->isVisible())
        return;
    QClipboard *clipboard = QApplication::clipboard();
    const QString text = clipboard->text();
    if (!chkWatchClipboard->isChecked() || text.toUcs4().size() <= 1)
        return;
    timWatchClipboard->stop();
    ForceForeground();
    reText->clear();
    reText->paste();
    Speak();
    timWatchClipboard->start();
    clipboard->clear();
}

bool TfrmBrowser::avatarShown() const
{
    return m_frmOptions && m_frmOptions->chkShowAvatar->isChecked();
}

void TfrmBrowser::pbMicPaint()
{
    if (avatarShown() && !imgsMic.isEmpty())
        pbMic->draw(imgsMic.at(0));
}

void TfrmBrowser::ShowWord(int start, int length)
{
    QTextCursor cursor = reText->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    reText->setTextCursor(cursor);
}

void TfrmBrowser::StyleRange(int start, int length, bool italic)
{
    reText->setUpdatesEnabled(false);
    const auto resume = qScopeGuard([this] { reText->setUpdatesEnabled(true); });
    QTextCursor cursor(reText->document());
    const int end = qMin(start + length, reText->document()->characterCount() - 1);
    cursor.setPosition(qMin(start, end));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(italic);
    format.setFontUnderline(false);
    format.setFontStrikeOut(false);
    cursor.mergeCharFormat(format);
    QTextCursor caret = reText->textCursor();
    caret.setPosition(qMin(start, end));
    reText->setTextCursor(caret);
}

void TfrmBrowser::SpVoiceStartStream(int)
{
    FFirstSentence = true;
    memEnginePhonemes->clear();
}

// The italics go first: clearing them moves the caret, which must end at the start.
void TfrmBrowser::SpVoiceEndStream(int)
{
    StyleRange(FSentenceStart, FSentenceLength, false);
    ShowWord(0, 0);
}

void TfrmBrowser::SpVoiceWord(int, int characterPosition, int length)
{
    ShowWord(characterPosition, length);
}

void TfrmBrowser::SpVoiceSentence(int, int characterPosition, int length)
{
    StyleRange(FSentenceStart, FSentenceLength, false);
    if (length > 0) {
        StyleRange(characterPosition, length, true);
        FSentenceStart = characterPosition;
        FSentenceLength = length;
    }
    if (!FFirstSentence)
        appendToPhonemeLog(QStringLiteral("\n"));
    FFirstSentence = false;
}

void TfrmBrowser::SpVoicePhoneme(int, int, int, int currentPhoneId)
{
    if (currentPhoneId == 7 || currentPhoneId < 1 || currentPhoneId > PhonemeNames.size())
        return;
    appendToPhonemeLog(PhonemeNames.at(currentPhoneId - 1) + QLatin1Char('-'));
}

void TfrmBrowser::appendToPhonemeLog(const QString &text)
{
    memEnginePhonemes->moveCursor(QTextCursor::End);
    memEnginePhonemes->insertPlainText(text);
}

void TfrmBrowser::SpVoiceViseme(int, int, int, int currentVisemeId)
{
    if (!avatarShown() || imgsMic.isEmpty())
        return;
    const bool known = currentVisemeId >= 0 && currentVisemeId < 22;
    const int image = known ? VisemeImage[currentVisemeId] : 0;
    pbMic->draw(imgsMic.at(image));
    // Some mouth shapes blink; the second overlay index names no picture in the set.
    if (image % 6 == 2)
        pbMic->draw(imgsMic.at(14));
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
    try {
        for (const ToolbarCommand &command : commands) {
            if (url.contains(QLatin1String(command.name), Qt::CaseSensitive)) {
                *cancel = true;
                (this->*command.run)();
                return;
            }
        }
    } catch (const std::exception &) {
        // Commands started from the toolbar page fail silently.
        *cancel = true;
    }
}

void TfrmBrowser::brwToolbarDownloadComplete()
{
    brwToolbar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    brwToolbar->setFrameShape(QFrame::NoFrame);
}
