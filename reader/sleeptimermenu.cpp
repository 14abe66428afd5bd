/*
 * Builds one checkable action for each sleep-timer choice; each one, when triggered, tells the
 * timer what to do. The check follows the timer's modeChanged signal rather than the clicks, so a
 * change made elsewhere, or the timer running out, shows too. The End of Chapter item follows the
 * document's chapters.
 */
#include "sleeptimermenu.h"

#include "documentchapters.h"

#include <QActionGroup>

namespace {

// Each becomes its own item after Off, in this order.
constexpr int MinuteChoices[] = {15, 30, 45, 60};

} // namespace

SleepTimerMenu::SleepTimerMenu(SleepTimer *timer, const DocumentChapters *chapters, QWidget *parent)
    : QMenu(tr("S&leep Timer"), parent)
    , m_timer(timer)
    , m_group(new QActionGroup(this))
{
    addChoice(tr("&Off"), SleepTimer::Mode::Off, 0, [timer] { timer->turnOff(); });
    for (int minutes : MinuteChoices)
        addChoice(tr("%n minutes", nullptr, minutes), SleepTimer::Mode::AfterTime, minutes, [timer, minutes] { timer->sleepAfter(minutes); });
    QAction *endOfChapter = addChoice(tr("&End of Chapter"), SleepTimer::Mode::EndOfChapter, 0, [timer] { timer->sleepAtEndOfChapter(); });
    // Disabled while the document has no chapters. It is rerun on every change to them, and once
    // now for the current state.
    const auto followChapters = [endOfChapter, chapters] { endOfChapter->setEnabled(!chapters->isEmpty()); };
    connect(chapters, &DocumentChapters::changed, this, followChapters);
    followChapters();
    connect(timer, &SleepTimer::modeChanged, this, &SleepTimerMenu::showMode);
    showMode();
}

QAction *SleepTimerMenu::choice(SleepTimer::Mode mode, int minutes) const
{
    for (const Choice &choice : m_choices) {
        // Minutes tell only the AfterTime choices apart; for Off and End of Chapter they are
        // ignored.
        if (choice.mode == mode && (mode != SleepTimer::Mode::AfterTime || choice.minutes == minutes))
            return choice.action;
    }
    return nullptr;
}

QAction *SleepTimerMenu::addChoice(const QString &text, SleepTimer::Mode mode, int minutes, const std::function<void()> &choose)
{
    QAction *action = addAction(text);
    action->setCheckable(true);
    // The group makes the actions exclusive: checking one unchecks the rest.
    m_group->addAction(action);
    connect(action, &QAction::triggered, this, choose);
    m_choices.append({mode, minutes, action});
    return action;
}

void SleepTimerMenu::showMode()
{
    // When no choice matches, such as a minute count not offered here, the check stays where it
    // was.
    if (QAction *action = choice(m_timer->mode(), m_timer->minutes()))
        action->setChecked(true);
}
