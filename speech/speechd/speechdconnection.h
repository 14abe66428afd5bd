#pragma once

#include <libspeechd.h>

// A connection to the desktop's speech service (speech-dispatcher), at the address the
// session gives (SPEECHD_ADDRESS, else the default socket). It never starts the service:
// one that is not running has no voices to offer.
class SpeechdConnection
{
public:
    // Throws LecternError, with the service's own reason, when it cannot connect.
    explicit SpeechdConnection(const char *name);
    ~SpeechdConnection();
    SpeechdConnection(const SpeechdConnection &) = delete;
    SpeechdConnection &operator=(const SpeechdConnection &) = delete;

    SPDConnection *get() const { return m_connection; }

private:
    SPDConnection *m_connection = nullptr;
};
