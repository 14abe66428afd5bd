#pragma once

#include <QPixmap>
#include <QWidget>

// A box that shows a picture its owner draws. Qt allows drawing only inside paint
// events, so the box keeps its current picture: handlers draw into canvas() and the
// box repaints itself from it.
class PaintBox : public QWidget
{
    Q_OBJECT

public:
    explicit PaintBox(QWidget *parent = nullptr);

    // Draws `picture` at 0,0 over what the box shows; transparent pixels leave it showing.
    void draw(const QPixmap &picture);
    // Makes the box blank (transparent).
    void clear();
    const QPixmap &canvas() const;

signals:
    // The box has been shown and its picture must be drawn afresh.
    void OnPaint();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPixmap m_canvas;
    bool m_exposed = false;
};
