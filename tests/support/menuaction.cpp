/*
 * Matches exact action texts: first a top-level menu, then that menu's direct entries only,
 * without searching deeper submenus.
 */
#include "menuaction.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

QAction *menuAction(QMainWindow *window, const QString &menu, const QString &item)
{
    for (QAction *top : window->menuBar()->actions()) {
        if (top->text() != menu || !top->menu())
            continue;
        for (QAction *entry : top->menu()->actions()) {
            if (entry->text() == item)
                return entry;
        }
    }
    return nullptr;
}
