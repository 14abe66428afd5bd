/*
 * Makes the first row of each engine taller and draws the engine's name in a bold heading strip at
 * its top. The voice itself is painted below that strip, and every other row is left to the base
 * delegate.
 */
#include "voicegroupdelegate.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int HeadingMargin = 4;
}

bool VoiceGroupDelegate::startsGroup(const QModelIndex &index)
{
    // For engines A, A, B, rows 0 and 2 start groups.
    return index.row() == 0 || index.siblingAtRow(index.row() - 1).data(GroupRole) != index.data(GroupRole);
}

QFont VoiceGroupDelegate::headingFont(const QStyleOptionViewItem &option)
{
    QFont font = option.font;
    font.setBold(true);
    return font;
}

int VoiceGroupDelegate::headingHeight(const QStyleOptionViewItem &option)
{
    return QFontMetrics(headingFont(option)).height() + 2 * HeadingMargin;
}

QSize VoiceGroupDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The same height is added here and skipped over in paint, so the heading and the voice never
    // overlap.
    if (startsGroup(index))
        size.rheight() += headingHeight(option);
    return size;
}

void VoiceGroupDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!startsGroup(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const int height = headingHeight(option);
    const QRect heading(option.rect.left() + HeadingMargin, option.rect.top(), option.rect.width() - 2 * HeadingMargin, height);
    painter->save();
    // The strip is filled with the base colour so that the highlight of a hovered or selected row
    // does not cover the heading.
    painter->fillRect(option.rect.left(), option.rect.top(), option.rect.width(), height, option.palette.base());
    painter->setFont(headingFont(option));
    painter->setPen(option.palette.color(QPalette::PlaceholderText));
    painter->drawText(heading, Qt::AlignLeft | Qt::AlignVCenter, index.data(GroupRole).toString());
    painter->restore();
    QStyleOptionViewItem voice = option;
    // The voice is painted only in the part of the row below the heading.
    voice.rect.setTop(option.rect.top() + height);
    QStyledItemDelegate::paint(painter, voice, index);
}
