#pragma once

#include <QCheckBox>
#include <QRect>

// A check box at a designed place and size that grows wider, up to a limit, when its text
// needs more room than the design gave it: under a style sheet, a larger font or a longer
// translation. Without the room its text would be cut off.
class FittingCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit FittingCheckBox(const QString &text, QWidget *parent = nullptr);

    // Places the box at `designed`; it may widen up to `widest`.
    void setDesignedGeometry(const QRect &designed, int widest);

protected:
    bool event(QEvent *event) override;

private:
    void fit();

    QRect m_designed;
    int m_widest = 0;
};
