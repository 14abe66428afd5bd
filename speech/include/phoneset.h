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

// The phone id of a phone's name; 0 for a name outside the set.
int phoneFromName(QByteArrayView name);

// The viseme id of a phone id; 0 (silence) for anything that is not a speech sound.
int visemeFromPhone(int phone);

} // namespace PhoneSet
