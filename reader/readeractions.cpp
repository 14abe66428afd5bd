/*
 * Builds one QAction per Command, with its text and shortcuts, and keeps a handler for each
 * command. An action runs its command's handler when triggered, with errors shown over the window;
 * a command without a handler does nothing. Commands given a link name can also be run from a
 * toolbar URL that contains that name. Handlers are looked up when triggered, so setHandler works
 * at any time after construction.
 */
#include "readeractions.h"

#include "application.h"

#include <QAction>
#include <QWidget>

ReaderActions::ReaderActions(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    add(OpenTextFile, tr("Open Text File"), {});
    // Ctrl+S speaks and Ctrl+Shift+S speaks from the cursor: saving takes the keys a word
    // processor gives it besides.
    add(Save, tr("&Save"), {QKeySequence(Qt::SHIFT | Qt::Key_F12)});
    add(SaveAs, tr("Save &As…"), {QKeySequence(Qt::Key_F12)});
    add(ExportAudio, tr("Export &Audio…"), {});
    // The fourth argument is the toolbar link name that runs the same command.
    add(Exit, tr("E&xit"), {QKeySequence(Qt::CTRL | Qt::Key_E)}, "exit.cmd");
    add(Options, tr("&Options"), {QKeySequence(Qt::CTRL | Qt::Key_O)}, "options.cmd");
    add(Paste, tr("Paste"), {});
    add(Find, tr("&Find…"), {QKeySequence(QKeySequence::Find)});
    add(FindNext, tr("Find &Next"), {QKeySequence(Qt::Key_F3)});
    add(FindPrevious, tr("Find Pre&vious"), {QKeySequence(Qt::SHIFT | Qt::Key_F3)});
    add(ReadingView, tr("&Reading View"), {QKeySequence(Qt::Key_F11)});
    // Checkable, so the action keeps an on or off state between triggers.
    action(ReadingView)->setCheckable(true);
    // Ctrl++ is Ctrl+Shift+= on most keyboards: Ctrl+= does the same.
    add(ZoomIn, tr("Zoom &In"), {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    add(ZoomOut, tr("Zoom &Out"), {QKeySequence(QKeySequence::ZoomOut)});
    add(ActualSize, tr("&Actual Size"), {QKeySequence(Qt::CTRL | Qt::Key_0)});
    add(Chapters, tr("&Chapters…"), {});
    add(Speak, tr("&Speak"), {QKeySequence(Qt::CTRL | Qt::Key_S)}, "speak.cmd");
    add(SpeakFromCursor, tr("Speak from &Cursor"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    add(SpeakFromHere, tr("Speak from Here"), {});
    add(Pause, tr("&Pause"), {QKeySequence(Qt::CTRL | Qt::Key_P)}, "pause.cmd");
    add(Stop, tr("S&top"), {QKeySequence(Qt::CTRL | Qt::Key_T)}, "stop.cmd");
    add(Rewind, tr("&Rewind"), {QKeySequence(Qt::CTRL | Qt::Key_R)}, "rewind.cmd");
    add(BackOneSentence, tr("&Back One Sentence"), {QKeySequence(Qt::CTRL | Qt::Key_B)}, "back.cmd");
    add(SkipForward, tr("Skip forward"), {}, "skipforward.cmd");
    // As a browser goes from tab to tab.
    add(NextChapter, tr("&Next Chapter"), {QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
    add(PreviousChapter, tr("Pre&vious Chapter"), {QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
    add(SaveToMp3, tr("&Save To MP3"), {QKeySequence(Qt::CTRL | Qt::Key_M)}, "save2mp3.cmd");
    add(About, tr("About"), {});
    add(OnlineHelp, tr("Online Help"), {QKeySequence(Qt::Key_F1)}, "help.cmd");
    add(SpeakSelection, tr("Speak the Selected Text"), {});
    add(SpeakClipboard, tr("Speak the Clipboard"), {});
}

void ReaderActions::add(Command command, const QString &text, const QList<QKeySequence> &shortcuts, const char *link)
{
    auto *action = new QAction(text, this);
    action->setShortcuts(shortcuts);
    connect(action, &QAction::triggered, this, [this, command] {
        // value() gives an empty function for a command with no handler, which tests false, so
        // nothing runs.
        if (const std::function<void()> handler = m_handlers.value(command))
            reportErrors(handler, m_window);
    });
    m_actions.insert(command, action);
    if (link)
        m_links.append({QString::fromLatin1(link), command});
}

void ReaderActions::setHandler(Command command, std::function<void()> handler)
{
    m_handlers.insert(command, std::move(handler));
}

bool ReaderActions::runToolbarLink(const QString &url) const
{
    // The first link name that appears anywhere in the URL wins, in the order added, so
    // "x/speak.cmd?y" runs Speak.
    for (const auto &[name, command] : m_links) {
        if (url.contains(name, Qt::CaseSensitive)) {
            // Errors here are ignored, not shown, and a matched link counts as handled even when
            // its command has no handler.
            if (const std::function<void()> handler = m_handlers.value(command))
                ignoreErrors(handler);
            return true;
        }
    }
    // No name matched, so the caller is left to deal with the URL.
    return false;
}
