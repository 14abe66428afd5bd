#pragma once

#include "sleeptimer.h"

#include <QList>
#include <QMenu>
#include <functional>

class DocumentChapters;
class QActionGroup;

// Speak → Sleep Timer: off, after a number of minutes, or at the end of the chapter (when
// the document has chapters). The choice in force is checked; once the timer has run out,
// Off is.
class SleepTimerMenu : public QMenu
{
    Q_OBJECT

public:
    SleepTimerMenu(SleepTimer *timer, const DocumentChapters *chapters, QWidget *parent = nullptr);

    // The choice for `mode` (and `minutes` after a time); null for none.
    QAction *choice(SleepTimer::Mode mode, int minutes = 0) const;

private:
    struct Choice
    {
        SleepTimer::Mode mode;
        int minutes;
        QAction *action;
    };

    QAction *addChoice(const QString &text, SleepTimer::Mode mode, int minutes, const std::function<void()> &choose);
    void showMode();

    SleepTimer *m_timer;
    QActionGroup *m_group;
    QList<Choice> m_choices;
};
