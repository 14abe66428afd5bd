#pragma once

#include <QProxyStyle>

// Draws a vertical slider whose minimum sits at the top as if its values ran upward,
// for sliders where the top means "more" (fastest, loudest): the highlighted part of
// the groove then lies below the handle and grows as the handle rises. The handle is
// drawn where the slider places it, so clicks and drags land where they did.
class UpwardSliderStyle : public QProxyStyle
{
    Q_OBJECT

public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
};
