#pragma once

#include <QTextEdit>

// A text area has one list of extra selections; the parts of the reader that mark text with
// them (the spoken sentence, the match found) each replace only their own.
namespace ExtraSelections {

// In the order they are drawn, the later over the earlier.
enum Owner {
    Links = 1,
    SpokenSentence,
    FoundText,
};

// Whether `owner` has selections on `textEdit`.
bool has(const QTextEdit *textEdit, Owner owner);

// The selections `owner` set on `textEdit`, in the order it gave them.
QList<QTextEdit::ExtraSelection> of(const QTextEdit *textEdit, Owner owner);

// Replaces the selections `owner` set before on `textEdit` with `selections`.
void replace(QTextEdit *textEdit, Owner owner, QList<QTextEdit::ExtraSelection> selections);

} // namespace ExtraSelections
