#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QMainWindow;
class QWidget;

// Switches the reader's window between its designed face, a client area of fixed size
// with the skin and every control in its place, and the reading view: the text area
// alone, filling a window the user can resize and maximise. The menu stays in both.
class ReadingView : public QObject
{
    Q_OBJECT

public:
    // The smallest text area the reading view allows.
    static constexpr QSize MinimumSize{240, 120};

    // `client` is the window's central widget; `text` and `statusLine`, children of it,
    // stay in the reading view, the status line under the text.
    ReadingView(QMainWindow *window, QWidget *client, QWidget *text, QWidget *statusLine);

    bool isOn() const;
    // `size` is the window's size in the reading view; an empty one is made to fit the screen.
    void enter(QSize size, bool maximized);
    void leave();
    // The reading view's window size and state: as it is while on, as it was after.
    QSize size() const;
    bool isMaximized() const;

    // Whether a window of `size` fits `available`, a screen's free area, with a title bar.
    static bool fits(QSize size, const QRect &available);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rememberSize();
    QSize sizeFittingTheScreen() const;
    void moveOntoTheScreen();
    void layOutReading();

    QMainWindow *m_window;
    QWidget *m_client;
    QWidget *m_text;
    QWidget *m_statusLine;
    QSize m_designedClientSize;
    QRect m_designedTextGeometry;
    QRect m_designedStatusGeometry;
    QList<QPointer<QWidget>> m_tucked; // the controls hidden while on
    bool m_on = false;
    QSize m_size;
    bool m_maximized = false;
};
