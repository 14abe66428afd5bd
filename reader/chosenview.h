#pragma once

#include "readersettings.h"

#include <QObject>
#include <memory>

class QAction;
class QMainWindow;
class QTextEdit;
class QWidget;
class ReadingView;
class TextZoom;

// The reading view and the size of the text as the user chose them: applied when the
// window first shows, and kept in the settings as each changes.
class ChosenView : public QObject
{
    Q_OBJECT

public:
    // `textPane` holds the text area and stays in the reading view with `statusLine` under
    // it; `readingViewAction` is checked while the reading view is on.
    ChosenView(QMainWindow *window, QTextEdit *textEdit, QWidget *textPane, QWidget *statusLine, QAction *readingViewAction);
    ~ChosenView() override;

    ReadingView *readingView() const { return m_readingView; }
    TextZoom *textZoom() const { return m_zoom.get(); }

    // The view kept in `settings`; a screen too small for the designed window (a high scale
    // factor on a small screen) gets the reading view, which fits any screen.
    void apply(ReaderSettings *settings);

    // Each throws LecternError when the settings file cannot be written.
    void toggleReadingView();
    void zoomIn();
    void zoomOut();
    void actualSize();
    // Keeps the one thing of the view that changes unsaved: the reading view's window size.
    void keep();

private:
    void setReadingView(bool on);
    void save();

    QMainWindow *m_window;
    ReadingView *m_readingView;
    std::unique_ptr<TextZoom> m_zoom;
    QAction *m_readingViewAction;
    ReaderSettings *m_settings = nullptr;
    ReaderSettings::View m_view; // as the user last chose it
};
