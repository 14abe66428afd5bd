#pragma once

#include <QByteArrayView>

namespace EspeakPhonemes {

// The phone id (PhoneSet) for an espeak-ng phoneme mnemonic, or 0 when it has no
// sensible match (and raises no event).
int phoneFromMnemonic(QByteArrayView mnemonic);

} // namespace EspeakPhonemes
