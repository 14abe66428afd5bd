/*
 * Lays out the attribute group at fixed positions: two labels in boxes of their own, a bare zero
 * mark, and two vertical sliders. Both sliders share one UpwardSliderStyle owned by the group and
 * are inverted in look and control, so their minimum sits at the top.
 */
#include "attributegroup.h"

#include "upwardsliderstyle.h"

#include <QLabel>
#include <QSlider>

namespace {

QSlider *makeSlider(QWidget *parent, QStyle *style, const QRect &geometry)
{
    auto *slider = new QSlider(Qt::Vertical, parent);
    slider->setGeometry(geometry);
    slider->setInvertedAppearance(true);
    slider->setInvertedControls(true);
    slider->setStyle(style);
    return slider;
}

} // namespace

AttributeGroup::AttributeGroup(QWidget *parent)
    : QGroupBox(parent)
{
    setGeometry(16, 208, 96, 201);
    // Each over its slider in a box of its own: a style sheet's or a translation's longer
    // text must not run into the other.
    for (const auto &[text, box] : {std::pair{tr("Speed"), QRect(0, 16, 48, 16)}, std::pair{tr("Volume"), QRect(48, 16, 46, 16)}}) {
        auto *label = new QLabel(text, this);
        label->setGeometry(box);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    auto *zero = new QLabel(QStringLiteral("0"), this);
    zero->move(61, 109);
    zero->adjustSize();

    auto *upward = new UpwardSliderStyle;
    // setStyle does not take ownership, so the group parents the shared style to delete it with
    // itself.
    upward->setParent(this);
    tbRate = makeSlider(this, upward, QRect(8, 32, 33, 161));
    tbRate->setRange(-10, 10);
    tbRate->setTickPosition(QSlider::TicksRight);
    tbRate->setTickInterval(1);
    // A page step of one makes the page keys move one tick, like the arrows.
    tbRate->setPageStep(1);
    tbRate->setValue(-10);

    tbVolume = makeSlider(this, upward, QRect(48, 32, 33, 161));
    tbVolume->setRange(0, 100);
    tbVolume->setTickPosition(QSlider::NoTicks);
    tbVolume->setSingleStep(1);
    tbVolume->setValue(100);
}
