#include "voicebox.h"

#include "voicegroupdelegate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>
#include <algorithm>

namespace {

QString engineOf(const SpObjectToken &voice)
{
    return voice.GetAttribute(QStringLiteral("Vendor"));
}

QString nameOf(const SpObjectToken &voice)
{
    QString name = voice.GetDescription(0);
    const qsizetype microsoft = name.indexOf(QLatin1String("Microsoft "), 0, Qt::CaseInsensitive);
    if (microsoft >= 0)
        name.remove(microsoft, 10);
    return name;
}

// The open list shows every name and heading whole, however narrow the box.
void fitListToNames(QComboBox *box)
{
    QAbstractItemView *list = box->view();
    QFont bold = list->font();
    bold.setBold(true);
    const QFontMetrics headings(bold);
    int widest = 0;
    for (int row = 0; row < box->count(); ++row) {
        widest = qMax(widest, list->fontMetrics().horizontalAdvance(box->itemText(row)));
        widest = qMax(widest, headings.horizontalAdvance(box->itemData(row, VoiceGroupDelegate::GroupRole).toString()));
    }
    const int margins = 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
        + 4 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    list->setMinimumWidth(widest + margins);
}

} // namespace

SpObjectTokens VoiceBox::fill(QComboBox *box, SpObjectTokens voices)
{
    // Sorted once, so an entry's index is its place in sorted order (settings keep it).
    std::stable_sort(voices.begin(), voices.end(), [](const SpObjectTokenPtr &a, const SpObjectTokenPtr &b) {
        if (const int engine = engineOf(*a).compare(engineOf(*b), Qt::CaseInsensitive))
            return engine < 0;
        return nameOf(*a).compare(nameOf(*b), Qt::CaseInsensitive) < 0;
    });
    if (!qobject_cast<VoiceGroupDelegate *>(box->itemDelegate()))
        box->setItemDelegate(new VoiceGroupDelegate(box));
    box->clear();
    for (const SpObjectTokenPtr &voice : std::as_const(voices)) {
        box->addItem(nameOf(*voice));
        const int row = box->count() - 1;
        box->setItemData(row, engineOf(*voice), VoiceGroupDelegate::GroupRole);
        // The heading is drawn, not read: a screen reader hears the engine with the voice.
        box->setItemData(row, engineOf(*voice), Qt::AccessibleDescriptionRole);
    }
    fitListToNames(box);
    return voices;
}
