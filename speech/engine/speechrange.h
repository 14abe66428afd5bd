#pragma once

#include <QtGlobal>

// The range of one of a voice's settings (rate, volume, pitch), checked alike wherever
// it is set and kept to alike wherever an engine takes it.
class SpeechRange
{
public:
    static const SpeechRange Rate;   // -10 .. 10
    static const SpeechRange Volume; // 0 .. 100
    static const SpeechRange Pitch;  // -10 .. 10, 0 being the voice's own

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // `value`; throws LecternError naming the setting when it is out of range.
    int checked(int value) const;
    // `value`, brought into range.
    int bounded(int value) const { return qBound(m_minimum, value, m_maximum); }

private:
    constexpr SpeechRange(const char *name, int minimum, int maximum)
        : m_name(name)
        , m_minimum(minimum)
        , m_maximum(maximum)
    {
    }

    const char *m_name;
    int m_minimum;
    int m_maximum;
};
