#pragma once

#include <QString>

// What sox's soxi reports about the sound file `file` for one `option` ("-D" for its
// seconds, "-r" for its sample rate, ...), trimmed. Empty, with soxi's complaint
// logged, when soxi could not tell.
QString soxi(const QString &option, const QString &file);
