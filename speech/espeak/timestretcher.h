#pragma once

#include <QList>

typedef struct sonicStreamStruct *sonicStream;

// Changes the speed of 16-bit mono speech without changing its pitch (sonic).
class TimeStretcher
{
public:
    TimeStretcher(int sampleRate, double speed);
    ~TimeStretcher();
    TimeStretcher(const TimeStretcher &) = delete;
    TimeStretcher &operator=(const TimeStretcher &) = delete;

    double speed() const { return m_speed; }

    // Appends the stretched `samples` to `out`.
    void process(const qint16 *samples, qsizetype count, QList<qint16> &out);
    // Appends what the stretcher still holds, at the end of the audio.
    void flush(QList<qint16> &out);

private:
    void drain(QList<qint16> &out);

    sonicStream m_stream = nullptr;
    double m_speed = 1;
};
