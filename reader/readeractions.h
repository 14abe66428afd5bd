#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <functional>

class QAction;
class QWidget;

// The reader's commands, one QAction each with its text and shortcut: the menu bar, the
// text area's context menu, the toolbar page's links, the tray and the desktop's media
// controls all run these, so a command is added in one place. An action run by the user
// reports its errors in the window; a toolbar link's fail silently, as the page is the
// user's own and a box at every click of a broken link would be worse.
class ReaderActions : public QObject
{
    Q_OBJECT

public:
    enum Command {
        OpenTextFile,
        Save,
        SaveAs,
        ExportAudio,
        Exit,
        Options,
        Paste,
        Find,
        FindNext,
        FindPrevious,
        ReadingView,
        ZoomIn,
        ZoomOut,
        ActualSize,
        Chapters,
        Speak,
        SpeakFromCursor,
        // From the word at the position the action's data holds (the text area's menu).
        SpeakFromHere,
        Pause,
        Stop,
        Rewind,
        BackOneSentence,
        SkipForward,
        NextChapter,
        PreviousChapter,
        SaveToMp3,
        About,
        OnlineHelp,
        SpeakSelection,
        SpeakClipboard,
    };

    // `window`: where the actions' errors are shown.
    explicit ReaderActions(QWidget *window);

    QAction *action(Command command) const { return m_actions.value(command); }
    // What `command` does when it is run.
    void setHandler(Command command, std::function<void()> handler);

    // Runs the command a toolbar link's address names ("speak.cmd"); returns whether it
    // names one.
    bool runToolbarLink(const QString &url) const;

private:
    void add(Command command, const QString &text, const QList<QKeySequence> &shortcuts, const char *link = nullptr);

    QWidget *m_window;
    QHash<Command, QAction *> m_actions;
    QHash<Command, std::function<void()>> m_handlers;
    QList<QPair<QString, Command>> m_links; // in the order they are looked for
};
