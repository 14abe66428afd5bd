/*
 * Lets several parts of the reader share a text area's one extra-selection list by tagging each
 * selection's format with its owner's number; has and of filter the list by that tag, and replace
 * swaps out one owner's marks.
 */
#include "extraselections.h"

#include <algorithm>

namespace {

// Where a selection's format keeps the part that set it.
constexpr int OwnerProperty = QTextFormat::UserProperty + 1;

} // namespace

bool ExtraSelections::has(const QTextEdit *textEdit, Owner owner)
{
    // A selection with no tag reads 0, which matches no owner.
    const QList<QTextEdit::ExtraSelection> all = textEdit->extraSelections();
    return std::any_of(all.cbegin(), all.cend(), [owner](const QTextEdit::ExtraSelection &selection) {
        return selection.format.intProperty(OwnerProperty) == owner;
    });
}

QList<QTextEdit::ExtraSelection> ExtraSelections::of(const QTextEdit *textEdit, Owner owner)
{
    QList<QTextEdit::ExtraSelection> owned = textEdit->extraSelections();
    owned.removeIf([owner](const QTextEdit::ExtraSelection &selection) {
        return selection.format.intProperty(OwnerProperty) != owner;
    });
    return owned;
}

void ExtraSelections::replace(QTextEdit *textEdit, Owner owner, QList<QTextEdit::ExtraSelection> selections)
{
    QList<QTextEdit::ExtraSelection> all = textEdit->extraSelections();
    all.removeIf([owner](const QTextEdit::ExtraSelection &selection) {
        return selection.format.intProperty(OwnerProperty) == owner;
    });
    for (QTextEdit::ExtraSelection &selection : selections) {
        selection.format.setProperty(OwnerProperty, int(owner));
        all.append(selection);
    }
    // A stable sort keeps each owner's marks in the order given but draws higher owners later:
    // FoundText (3) over SpokenSentence (2) over Links (1).
    std::stable_sort(all.begin(), all.end(), [](const QTextEdit::ExtraSelection &a, const QTextEdit::ExtraSelection &b) {
        return a.format.intProperty(OwnerProperty) < b.format.intProperty(OwnerProperty);
    });
    textEdit->setExtraSelections(all);
}
