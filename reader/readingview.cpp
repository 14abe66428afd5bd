#include "readingview.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

namespace {

// Room for the window manager's title bar and borders, which a window does not know
// before it is shown.
constexpr int FrameAllowance = 40;

} // namespace

ReadingView::ReadingView(QMainWindow *window, QWidget *client, QWidget *text, QWidget *statusLine)
    : QObject(window)
    , m_window(window)
    , m_client(client)
    , m_text(text)
    , m_statusLine(statusLine)
{
    client->installEventFilter(this);
}

bool ReadingView::isOn() const
{
    return m_on;
}

void ReadingView::enter(QSize size, bool maximized)
{
    if (m_on)
        return;
    m_on = true;
    m_designedClientSize = m_client->size();
    m_designedTextGeometry = m_text->geometry();
    m_designedStatusGeometry = m_statusLine->geometry();
    m_tucked.clear();
    for (QWidget *child : m_client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child != m_text && child != m_statusLine && !child->isHidden()) {
            m_tucked.append(child);
            child->hide();
        }
    }
    m_window->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    // The fixed size the designed face gave the window is not undone by the layout.
    m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_client->setMinimumSize(MinimumSize);
    m_client->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The window's new minimum size before the resize, which it would limit.
    m_window->layout()->activate();
    layOutReading();
    m_window->resize(size.isEmpty() ? sizeFittingTheScreen() : size);
    moveOntoTheScreen();
    if (maximized)
        m_window->showMaximized();
    rememberSize();
}

void ReadingView::leave()
{
    if (!m_on)
        return;
    rememberSize();
    m_on = false;
    if (m_window->isMaximized())
        m_window->showNormal();
    m_client->setFixedSize(m_designedClientSize);
    m_window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_text->setGeometry(m_designedTextGeometry);
    m_statusLine->setGeometry(m_designedStatusGeometry);
    for (const QPointer<QWidget> &child : std::as_const(m_tucked)) {
        if (child)
            child->show();
    }
    m_tucked.clear();
}

QSize ReadingView::size() const
{
    return m_size;
}

bool ReadingView::isMaximized() const
{
    return m_maximized;
}

bool ReadingView::fits(QSize size, const QRect &available)
{
    return size.width() <= available.width() && size.height() + FrameAllowance <= available.height();
}

bool ReadingView::eventFilter(QObject *watched, QEvent *event)
{
    if (m_on && watched == m_client && event->type() == QEvent::Resize) {
        layOutReading();
        rememberSize();
    }
    return QObject::eventFilter(watched, event);
}

// The size to come back to is the unmaximised one.
void ReadingView::rememberSize()
{
    m_maximized = m_window->isMaximized();
    m_size = m_maximized ? m_window->normalGeometry().size() : m_window->size();
}

void ReadingView::layOutReading()
{
    const QRect area = m_client->rect();
    const int line = m_designedStatusGeometry.height();
    m_text->setGeometry(area.adjusted(0, 0, 0, -line - 2));
    m_statusLine->setGeometry(area.left() + 4, area.bottom() + 1 - line, area.width() - 8, line);
}

// The designed window's place may leave a smaller window partly off a small screen.
void ReadingView::moveOntoTheScreen()
{
    const QRect available = m_window->screen()->availableGeometry();
    const QSize frame = m_window->size() + QSize(0, FrameAllowance);
    const int left = qMax(available.left(), qMin(m_window->x(), available.right() + 1 - frame.width()));
    const int top = qMax(available.top(), qMin(m_window->y(), available.bottom() + 1 - frame.height()));
    m_window->move(left, top);
}

// The designed size where the screen has room for it, smaller where not.
QSize ReadingView::sizeFittingTheScreen() const
{
    const QSize designed = m_designedClientSize + QSize(0, m_window->menuBar()->sizeHint().height());
    const QRect available = m_window->screen()->availableGeometry();
    const QSize room(available.width() - FrameAllowance, available.height() - 2 * FrameAllowance);
    return designed.boundedTo(room).expandedTo(MinimumSize);
}
