/*
 * Holds one threaded libspeechd connection and closes it on destruction; a failed open throws with
 * the service's reason.
 */
#include "speechdconnection.h"

#include "lecternerror.h"

#include <cstdlib>

SpeechdConnection::SpeechdConnection(const char *name)
{
    char *error = nullptr;
    m_connection = spd_open2("lectern", name, nullptr, SPD_MODE_THREADED, nullptr, 0, &error);
    if (!m_connection) {
        const QString reason = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("no reason given");
        // The library's error string is freed with free(), after its text has been copied into the
        // QString.
        std::free(error);
        throw LecternError(QStringLiteral("The speech service (speech-dispatcher) is out of reach: %1").arg(reason));
    }
}

SpeechdConnection::~SpeechdConnection()
{
    spd_close(m_connection);
}
