#pragma once

#include "spobjecttoken.h"

class QComboBox;

// How a voice box lists voices: grouped under their engines, the engines in order of
// name, and the voices sorted by name within each; the open list heads each group with
// its engine's name and shows every name whole.
namespace VoiceBox {

// Replaces the box's entries with `voices`; returns them in the box's order, one for
// each entry.
SpObjectTokens fill(QComboBox *box, SpObjectTokens voices);

} // namespace VoiceBox
