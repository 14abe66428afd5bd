#include "focusring.h"

#include "contrast.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

FocusRing::FocusRing(QWidget *area)
    : QWidget(area)
    , m_area(area)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
}

void FocusRing::follow(QWidget *focused)
{
    unwatch();
    m_target = focused && focused != m_area && m_area->isAncestorOf(focused) ? focused : nullptr;
    if (!m_target) {
        hide();
        return;
    }
    // A move or resize of the control or of a parent (the reading view lays them out anew)
    // moves the ring.
    for (QWidget *widget = m_target; widget && widget != m_area; widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        m_watched.append(widget);
    }
    place();
}

void FocusRing::unwatch()
{
    for (const QPointer<QWidget> &widget : std::as_const(m_watched)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    m_watched.clear();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        place();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::place()
{
    if (!m_target || !m_target->isVisibleTo(m_area)) {
        hide();
        return;
    }
    const QRect control(m_target->mapTo(m_area, QPoint()), m_target->size());
    setGeometry(control.adjusted(-Width, -Width, Width, Width));
    // Only the ring itself covers what is under it.
    setMask(QRegion(rect()).subtracted(rect().adjusted(Width, Width, -Width, -Width)));
    raise();
    show();
    update();
}

// In the selection's colour, lined inside with black or white, whichever stands out from
// it: one of the two shows on any background, the skin's dark blue and white included.
void FocusRing::paintEvent(QPaintEvent *)
{
    const QColor colour = palette().color(QPalette::Active, QPalette::Highlight);
    QPainter painter(this);
    painter.fillRect(rect(), colour);
    painter.setPen(Contrast::readableText(colour, Qt::white));
    painter.drawRect(rect().adjusted(Width - 1, Width - 1, -Width, -Width));
}
