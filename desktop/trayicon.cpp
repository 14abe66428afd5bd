/*
 * Puts the program in the desktop's tray, with a context menu whose speech and window commands
 * become the class's signals. The constructor builds the menu and keeps the separator before Hide,
 * so addCommands() can place the program's actions there. setSpeaking() swaps between the plain
 * icon and a badged copy drawn once up front, and keeps Pause and Stop usable only while there is
 * speech.
 */
#include "trayicon.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSystemTrayIcon>

TrayIcon::TrayIcon(const QIcon &icon, QObject *parent)
    : QObject(parent)
    , m_menu(std::make_unique<QMenu>())
    , m_tray(new QSystemTrayIcon(icon, this))
    , m_idle(icon)
    , m_speaking(withSpeakingBadge(icon))
{
    // The actions must exist before setSpeaking() below touches them.
    speakClipboardAction = m_menu->addAction(tr("Speak Clipboard"), this, &TrayIcon::speakClipboardRequested);
    pauseResumeAction = m_menu->addAction(tr("Pause"), this, &TrayIcon::pauseResumeRequested);
    stopAction = m_menu->addAction(tr("Stop"), this, &TrayIcon::stopRequested);
    m_windowCommands = m_menu->addSeparator();
    showHideAction = m_menu->addAction(tr("Hide"), this, &TrayIcon::showHideRequested);
    quitAction = m_menu->addAction(tr("Quit"), this, &TrayIcon::quitRequested);
    // m_menu keeps ownership; the tray only shows the menu.
    m_tray->setContextMenu(m_menu.get());
    // An empty note leaves the tool tip as the display name alone.
    setNote(QString());
    // A click on the icon itself brings the window up or hides it, as in most trays.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            emit showHideRequested();
    });
    setSpeaking(false, false);
    m_tray->show();
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::isAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::setSpeaking(bool speaking, bool paused)
{
    // Paused speech shows the plain icon, and Resume replaces Pause.
    m_tray->setIcon(speaking && !paused ? m_speaking : m_idle);
    pauseResumeAction->setText(paused ? tr("Resume") : tr("Pause"));
    // With nothing spoken or paused, Pause and Stop are greyed out.
    pauseResumeAction->setEnabled(speaking || paused);
    stopAction->setEnabled(speaking || paused);
}

void TrayIcon::setWindowShown(bool shown)
{
    showHideAction->setText(shown ? tr("Hide") : tr("Show"));
}

void TrayIcon::addCommands(const QList<QAction *> &actions)
{
    // Inserted before the separator, so they follow Stop and sit above Hide and Quit.
    m_menu->insertActions(m_windowCommands, actions);
}

void TrayIcon::setNote(const QString &note)
{
    const QString name = QGuiApplication::applicationDisplayName();
    m_tray->setToolTip(note.isEmpty() ? name : name + QLatin1Char('\n') + note);
}

QString TrayIcon::toolTip() const
{
    return m_tray->toolTip();
}

QIcon TrayIcon::icon() const
{
    return m_tray->icon();
}

// A green disc with a white play triangle in the lower right corner, at every size the
// icon has.
QIcon TrayIcon::withSpeakingBadge(const QIcon &icon)
{
    QIcon badged;
    QList<QSize> sizes = icon.availableSizes();
    // An icon listing no sizes still gets one 64×64 badged picture.
    if (sizes.isEmpty())
        sizes = {QSize(64, 64)};
    for (const QSize &size : std::as_const(sizes)) {
        QPixmap pixmap = icon.pixmap(size);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // For a 64 px picture: side is 32, the disc's box is (32,32,32,32), the pen is 2.67 wide
        // and the inset is 1.33 on each side so the outline stays inside; the triangle's corners
        // land at (44.16,40.96), (44.16,55.04) and (56.32,48).
        const qreal side = pixmap.width() * 0.5;
        const QRectF disc(pixmap.width() - side, pixmap.height() - side, side, side);
        painter.setPen(QPen(Qt::white, side / 12));
        painter.setBrush(QColor(0x2e, 0x9e, 0x3e));
        painter.drawEllipse(disc.adjusted(side / 24, side / 24, -side / 24, -side / 24));
        QPainterPath triangle;
        triangle.moveTo(disc.left() + side * 0.38, disc.top() + side * 0.28);
        triangle.lineTo(disc.left() + side * 0.38, disc.top() + side * 0.72);
        triangle.lineTo(disc.left() + side * 0.76, disc.top() + side * 0.5);
        triangle.closeSubpath();
        painter.fillPath(triangle, Qt::white);
        // Painting must end before the pixmap is copied into the icon.
        painter.end();
        badged.addPixmap(pixmap);
    }
    return badged;
}
