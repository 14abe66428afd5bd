/*
 * Holds the view as the user last chose it, and writes it back after each change. apply() must
 * come before any other call that saves, since save() writes through m_settings, which is null
 * until then. Each save reads the text size from TextZoom, and the reading view's size from
 * ReadingView, at that moment.
 */
#include "chosenview.h"

#include "readingview.h"
#include "textzoom.h"

#include <QAction>
#include <QMainWindow>
#include <QScreen>

ChosenView::ChosenView(QMainWindow *window, QTextEdit *textEdit, QWidget *textPane, QWidget *statusLine,
                       QAction *readingViewAction)
    : QObject(window)
    , m_window(window)
    , m_readingView(new ReadingView(window, window->centralWidget(), textPane, statusLine))
    , m_zoom(std::make_unique<TextZoom>(textEdit))
    , m_readingViewAction(readingViewAction)
{
}

ChosenView::~ChosenView() = default;

void ChosenView::apply(ReaderSettings *settings)
{
    m_settings = settings;
    m_view = settings->loadView();
    m_zoom->setPointSize(m_view.textSize);
    const bool fits = ReadingView::fits(m_window->size(), m_window->screen()->availableGeometry());
    // Only the window is switched here; m_view.readingView keeps the user's choice, so a reading
    // view forced by a small screen is not saved as chosen.
    if (m_view.readingView || !fits)
        setReadingView(true);
}

// View changes are kept as they are made.
void ChosenView::toggleReadingView()
{
    setReadingView(!m_readingView->isOn());
    // Takes the state from ReadingView after the switch, not the value asked for.
    m_view.readingView = m_readingView->isOn();
    save();
}

void ChosenView::zoomIn()
{
    m_zoom->zoomIn();
    save();
}

void ChosenView::zoomOut()
{
    m_zoom->zoomOut();
    save();
}

void ChosenView::actualSize()
{
    m_zoom->actualSize();
    save();
}

void ChosenView::keep()
{
    if (m_readingView->isOn())
        save();
}

void ChosenView::setReadingView(bool on)
{
    if (on)
        m_readingView->enter(m_view.readingViewSize, m_view.readingViewMaximized);
    else
        m_readingView->leave();
    // The menu's check follows the switch, also when apply() turns the reading view on.
    m_readingViewAction->setChecked(on);
}

void ChosenView::save()
{
    m_view.textSize = m_zoom->pointSize();
    // An empty size, as before the reading view has been shown, keeps the size and maximized state
    // saved earlier.
    if (!m_readingView->size().isEmpty()) {
        m_view.readingViewSize = m_readingView->size();
        m_view.readingViewMaximized = m_readingView->isMaximized();
    }
    m_settings->saveView(m_view);
}
