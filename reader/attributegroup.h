#pragma once

#include <QGroupBox>

class QSlider;

// The group of the voice's attributes at the window's left: the Speed and Volume sliders,
// each under its label. Both run from their minimum at the top, where they mean fastest and
// loudest; keys and the wheel move them as they look, and their fill grows upward. They
// start at their design positions.
class AttributeGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit AttributeGroup(QWidget *parent);

    QSlider *tbRate;
    QSlider *tbVolume;
};
