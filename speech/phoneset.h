#pragma once

#include <QByteArrayView>
#include <QString>

// The American English phone set the voice's Phoneme events use (ids 1..49) and the
// mouth shapes (viseme ids 0..21) its Viseme events use.
namespace PhoneSet {

constexpr int Silence = 7;
constexpr int PhoneCount = 49;

// The name of a phone id ("aa", "ch", "zh"...); empty for an id outside the set.
QString phoneName(int phone);

// The phone id for an espeak-ng phoneme mnemonic, or 0 when it has no sensible match
// (and raises no event).
int phoneFromMnemonic(QByteArrayView mnemonic);

// The viseme id of a phone id; 0 (silence) for anything that is not a speech sound.
int visemeFromPhone(int phone);

} // namespace PhoneSet
