#pragma once

#include <QStyledItemDelegate>

// Draws a voice list's engines as headings: the first voice of each engine has its
// engine's name above it. The heading belongs to that voice's row, so that a row is a
// voice and a voice's index is its place in the list.
class VoiceGroupDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The role that holds a row's engine.
    static constexpr int GroupRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static bool startsGroup(const QModelIndex &index);

private:
    static QFont headingFont(const QStyleOptionViewItem &option);
    static int headingHeight(const QStyleOptionViewItem &option);
};
