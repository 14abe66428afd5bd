#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// A ring drawn around the control that has the keyboard focus, so a keyboard user sees
// where the keys go: styles show focus faintly or not at all on some controls (a check
// box's text, a slider, the voice box), and a style sheet that colours the controls
// often hides what they showed.
class FocusRing : public QWidget
{
    Q_OBJECT

public:
    // Rings the focused control among the descendants of `area`, and draws over them.
    explicit FocusRing(QWidget *area);

    // The control ringed now; null when the focus is elsewhere.
    QWidget *target() const { return m_target; }

    // The ring's width in pixels.
    static constexpr int Width = 3;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow(QWidget *focused);
    void place();
    void unwatch();

    QWidget *m_area;
    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_watched; // the target and its parents up to the area
};
