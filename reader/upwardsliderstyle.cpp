/*
 * Draws sliders with the direction of the groove flipped while the handle stays put, by handing
 * the base style a mirrored copy of the options. Other controls pass through unchanged.
 */
#include "upwardsliderstyle.h"

#include <QStyleOptionSlider>

void UpwardSliderStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                           QPainter *painter, const QWidget *widget) const
{
    const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_Slider || !slider) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The mirrored value on the mirrored scale puts the handle in the same place.
    QStyleOptionSlider mirrored(*slider);
    mirrored.upsideDown = !slider->upsideDown;
    // With minimum 0 and maximum 10, position 3 becomes 7, which on the flipped scale is the spot
    // where 3 was.
    mirrored.sliderPosition = slider->minimum + slider->maximum - slider->sliderPosition;
    mirrored.sliderValue = slider->minimum + slider->maximum - slider->sliderValue;
    QProxyStyle::drawComplexControl(control, &mirrored, painter, widget);
}
