#pragma once

#include <QString>

// A word said by its phonemes, inside a text given to Speak:
//
//     WrittenMark, the written word, OpenMark OpenMark, espeak-ng phoneme mnemonics, CloseMark CloseMark
//
// An engine that takes phoneme input says the mnemonics and skips the written word; the
// others say the written word and skip the mnemonics. Each mark stands for one character
// of the engine's text, so the positions the engine reports keep pointing into the text.
// The marks are private-use characters: text from outside holds them only by accident,
// and withoutMarks() takes them out of it.
namespace PhonemeSpan {

constexpr char16_t WrittenMark = 0xE000;
constexpr char16_t OpenMark = 0xE001;
constexpr char16_t CloseMark = 0xE002;

// The span for `written` said as `mnemonics`; spaces in the mnemonics become the engine's
// short pause, so that a span is one word to everything that cuts texts at spaces.
QString make(const QString &written, const QString &mnemonics);
// `text` with every mark replaced by a space.
QString withoutMarks(QString text);
bool isMark(QChar c);
// Whether espeak-ng's phoneme input may hold the character: printable ASCII but the
// brackets that open and close it.
bool isMnemonicCharacter(QChar c);

} // namespace PhonemeSpan
