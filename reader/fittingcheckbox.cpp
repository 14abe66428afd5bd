/*
 * Keeps a check box at its designed place, widening it toward its text's size hint up to a limit,
 * and fits it again when the style, font or language change.
 */
#include "fittingcheckbox.h"

#include <QEvent>

FittingCheckBox::FittingCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
{
}

void FittingCheckBox::setDesignedGeometry(const QRect &designed, int widest)
{
    m_designed = designed;
    m_widest = widest;
    fit();
}

bool FittingCheckBox::event(QEvent *event)
{
    const bool handled = QCheckBox::event(event);
    switch (event->type()) {
    // Polish: an application style sheet takes effect when the box is first shown.
    case QEvent::Polish:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::LanguageChange:
        fit();
        break;
    default:
        break;
    }
    return handled;
}

void FittingCheckBox::fit()
{
    if (m_designed.isNull())
        return;
    // With a designed width of 100 and a widest of 160, a hint of 130 gives 130, 200 gives 160 and
    // 80 gives 100.
    const int width = qBound(m_designed.width(), sizeHint().width(), qMax(m_designed.width(), m_widest));
    setGeometry(QRect(m_designed.topLeft(), QSize(width, m_designed.height())));
}
