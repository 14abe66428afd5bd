#include "tform1.h"

#include "application.h"
#include "exedir.h"
#include "messageboxes.h"
#include "mp3conversion.h"
#include "userfiles.h"
#include "whitebackground.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>

#include <limits>

namespace {

const QColor clGreen(0x00, 0x80, 0x00);
const QColor clYellow(0xFF, 0xFF, 0x00);
constexpr qint64 eventInterval = 10; // ms

QString execSaveDialog(QFileDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// The gauge counts in int; a file over 2 GB is counted in larger steps.
int gaugeUnits(qint64 bytes, qint64 total)
{
    const qint64 step = total / std::numeric_limits<int>::max() + 1;
    return int(bytes / step);
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_inputDirectory(QFileInfo(UserFiles(ExeDir()).waveFile()).path() + QLatin1Char('/'))
    , m_fileNameQuery(execSaveDialog)
{
    setWindowTitle(QStringLiteral("Pelvane MP3 Recorder"));
    const QString icon = ExeDir() + QStringLiteral("pelvane.png");
    if (QFileInfo::exists(icon))
        setWindowIcon(QIcon(icon));
    setFixedSize(330, 74);
    SetWhiteBackground(this);
    createControls();
    placeOnScreen();
}

void TForm1::createControls()
{
    Gauge1 = new QProgressBar(this);
    Gauge1->setGeometry(8, 8, 313, 25);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(true);
    Gauge1->setAlignment(Qt::AlignCenter);
    QPalette gaugePalette = Gauge1->palette();
    gaugePalette.setColor(QPalette::Highlight, clYellow);
    gaugePalette.setColor(QPalette::HighlightedText, Qt::black);
    Gauge1->setPalette(gaugePalette);

    BitBtn2 = new QPushButton(tr("&Save As..."), this);
    BitBtn2->setGeometry(8, 40, 125, 25);
    QFont bold = BitBtn2->font();
    bold.setBold(true);
    BitBtn2->setFont(bold);
    // Green while usable; greyed like any button while a conversion runs.
    QPalette green = BitBtn2->palette();
    green.setColor(QPalette::Active, QPalette::ButtonText, clGreen);
    green.setColor(QPalette::Inactive, QPalette::ButtonText, clGreen);
    BitBtn2->setPalette(green);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { reportErrors([this] { BitBtn2Click(); }, this); });

    BitBtn1 = new QPushButton(tr("Record...."), this);
    BitBtn1->setGeometry(148, 40, 61, 25);
    BitBtn1->hide();
    connect(BitBtn1, &QPushButton::clicked, this, [this] { reportErrors([this] { BitBtn1Click(); }, this); });

    BitBtn3 = new QPushButton(tr("&Close"), this);
    BitBtn3->setGeometry(246, 40, 75, 25);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setNameFilter(QStringLiteral("*.mp3"));
    SaveDialog1->setSizeGripEnabled(true);
}

void TForm1::placeOnScreen()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

void TForm1::setInputDirectory(const QString &directory)
{
    m_inputDirectory = directory;
}

void TForm1::setFileNameQuery(FileNameQuery query)
{
    m_fileNameQuery = std::move(query);
}

// temp.wav's name with ".mp3" in place of its extension; only the file's own
// name is changed, whatever the names of the directories above it.
QString TForm1::proposedOutputFile() const
{
    const QFileInfo input(FInputFile);
    return input.dir().filePath(input.completeBaseName() + QStringLiteral(".mp3"));
}

void TForm1::BitBtn2Click()
{
    if (!FInputFile.isEmpty())
        SaveDialog1->selectFile(proposedOutputFile());
    const QString chosen = m_fileNameQuery(*SaveDialog1);
    if (chosen.isEmpty())
        return;
    SaveDialog1->setDefaultSuffix(QStringLiteral("mp3"));
    FOutputFile = chosen;
    // The rule looks at the file's own name: a dot in a folder name is not an extension.
    if (!QFileInfo(FOutputFile).fileName().contains(QLatin1Char('.')))
        FOutputFile += QStringLiteral(".mp3");
    BitBtn1Click();
}

void TForm1::BitBtn1Click()
{
    FInputFile = m_inputDirectory + QStringLiteral("temp.wav");
    if (!QFileInfo::exists(FInputFile)) {
        ShowErrorMessage(tr("Could not find input file: temp.wav"), this);
        close();
        return;
    }
    if (FOutputFile.isEmpty())
        FOutputFile = QStringLiteral("temp.mp3");

    if (!convert()) {
        close();
        return;
    }
    ShowInformationMessage(tr("Your MP3 File has been saved as ") + FOutputFile, this);
    close();
}

void TForm1::BitBtn3Click()
{
    close();
}

// Runs the conversion with the window handling its events between chunks. A
// second conversion cannot start meanwhile; closing the window abandons this
// one. Returns false when it was abandoned.
bool TForm1::convert()
{
    m_converting = true;
    m_closeRequested = false;
    BitBtn2->setEnabled(false);
    BitBtn1->setEnabled(false);
    const auto finished = qScopeGuard([this] {
        m_converting = false;
        BitBtn2->setEnabled(true);
        BitBtn1->setEnabled(true);
    });
    return convertWaveToMp3(FInputFile, FOutputFile,
                            [this](qint64 done, qint64 total) { return showProgress(done, total); });
}

// A chunk takes about a tenth of a millisecond: the gauge and the window's events are seen to
// every few milliseconds, which looks the same and keeps the encoder at full speed.
bool TForm1::showProgress(qint64 done, qint64 total)
{
    if (done != 0 && done != total && m_sinceEvents.isValid() && m_sinceEvents.elapsed() < eventInterval)
        return true;
    Gauge1->setRange(0, gaugeUnits(total, total));
    Gauge1->setValue(gaugeUnits(done, total));
    QCoreApplication::processEvents();
    m_sinceEvents.start();
    return !m_closeRequested;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_converting) {
        m_closeRequested = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
