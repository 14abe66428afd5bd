#pragma once

#include <QByteArrayView>

namespace FlitePhones {

// The phone id (PhoneSet) of a phone of Flite's US English phone set; 0 when it has
// no match.
int phoneFromName(QByteArrayView name);

} // namespace FlitePhones
