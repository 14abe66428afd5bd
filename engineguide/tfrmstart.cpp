#include "tfrmstart.h"

#include "application.h"
#include "exedir.h"
#include "guidebrowser.h"
#include "shelllaunch.h"
#include "whitebackground.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The window's size with its frame, and the page box's place at that size.
constexpr QSize OuterSize(639, 655);
const QRect PageBoxGeometry(8, 176, 617, 441);

const QString PageName = QStringLiteral("installspeechengine.htm");

} // namespace

TfrmStart::TfrmStart(const QString &exeDir, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_exeDir(exeDir)
{
    setWindowTitle(tr("Install Speech Engine"));
    setWindowIcon(QIcon(m_exeDir + QStringLiteral("engineguide.png")));
    SetWhiteBackground(this);

    createControls();
    move(203, 62);
    resize(OuterSize);
}

TfrmStart::~TfrmStart() = default;

void TfrmStart::createControls()
{
    grpTop = new QGroupBox(this);
    grpTop->setGeometry(8, 0, 617, 169);

    Image2 = new QLabel(grpTop);
    Image2->setGeometry(8, 6, 377, 91);
    Image2->setPixmap(QPixmap(m_exeDir + QStringLiteral("guidelogo.png")));

    Label1 = new QLabel(tr("Instructions for installing the eSpeak NG Speech Engine"), grpTop);
    QFont heading(QStringLiteral("Arial"));
    heading.setPointSize(12);
    heading.setBold(true);
    Label1->setFont(heading);
    QPalette black = Label1->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(black);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(18, 116, grpTop->width() - 2 * 18, Label1->sizeHint().height());

    lblWebsite = new QLabel(WebSiteAddress(), grpTop);
    QPalette navy = lblWebsite->palette();
    navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    lblWebsite->setPalette(navy);
    lblWebsite->setCursor(Qt::PointingHandCursor);
    lblWebsite->move(214, 148);
    lblWebsite->adjustSize();
    lblWebsite->installEventFilter(this);

    cmdPrint = new QPushButton(tr("Print these Instructions"), grpTop);
    QFont buttonFont = cmdPrint->font();
    buttonFont.setPointSize(8);
    cmdPrint->setFont(buttonFont);
    cmdPrint->setGeometry(440, 32, 137, 41);
    connect(cmdPrint, &QPushButton::clicked, this, &TfrmStart::cmdPrintClick);

    grpBottom = new QGroupBox(this);
    grpBottom->setGeometry(PageBoxGeometry);
    brwWebBrowser = new GuideBrowser(grpBottom);
    auto *fill = new QVBoxLayout(grpBottom);
    fill->setContentsMargins(2, 2, 2, 2);
    fill->addWidget(brwWebBrowser);
}

void TfrmStart::FormActivate()
{
    brwWebBrowser->Navigate2(QUrl::fromLocalFile(m_exeDir + PageName));
}

void TfrmStart::cmdPrintClick()
{
    brwWebBrowser->setRegisterAsDropTarget(true);
    // A failed print is dropped without a message: the print dialog and the printing
    // system tell the user about their own faults.
    ignoreErrors([this] {
        if (QPrinter *printer = printerFromDialog())
            brwWebBrowser->document()->print(printer);
    });
}

void TfrmStart::lblWebsiteClick()
{
    reportErrors([this] { ShellLaunch(this, QStringLiteral("iexplore.exe"), {WebSiteAddress()}, m_exeDir); }, this);
}

QPrinter *TfrmStart::printerFromDialog()
{
    // Kept between prints, so the dialog offers the choices made last time.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(m_printer.get(), this);
    return dialog.exec() == QDialog::Accepted ? m_printer.get() : nullptr;
}

void TfrmStart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown means active, and so showing the page, even where no window manager activates it.
    activateWindow();
}

bool TfrmStart::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        fitOuterSize();
        FormActivate();
    }
    return QWidget::event(event);
}

bool TfrmStart::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblWebsite && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        lblWebsiteClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmStart::resizeEvent(QResizeEvent *event)
{
    // The page grows and shrinks with the window; at the designed size it has its designed place.
    const QSize change = size() - OuterSize;
    grpBottom->resize((PageBoxGeometry.size() + change).expandedTo(QSize(0, 0)));
    QWidget::resizeEvent(event);
}

void TfrmStart::fitOuterSize()
{
    // The frame's size is known only once the window manager has framed the window:
    // the first time it is, take it out of the client size so the whole window has its size.
    if (m_fittedToFrame || !windowHandle())
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull())
        return;
    m_fittedToFrame = true;
    resize(OuterSize.shrunkBy(frame));
}
