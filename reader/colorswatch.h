#pragma once

#include <QWidget>

// A filled rectangle showing a colour kept in its stored 32-bit form.
class ColorSwatch : public QWidget
{
    Q_OBJECT

public:
    explicit ColorSwatch(QWidget *parent = nullptr);

    int brushColor() const;
    void setBrushColor(int color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_brushColor;
};
