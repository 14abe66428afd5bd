#pragma once

#include "speechevent.h"
#include "speechtext.h"

#include <QByteArray>
#include <QList>
#include <atomic>
#include <espeak-ng/speak_lib.h>
#include <memory>

class TimeStretcher;

// One text for the engine to speak, with the voice and rate it was given. Runs on the
// synthesis thread; turns the engine's audio and events into SpeechEvents on the
// job's sample timeline and hands them to deliver().
class SynthesisJob
{
public:
    struct Settings
    {
        QByteArray voice; // the engine's identifier of the voice
        int rate = 0;     // -10 .. 10
    };

    SynthesisJob(const QString &text, const Settings &settings);
    virtual ~SynthesisJob();
    SynthesisJob(const SynthesisJob &) = delete;
    SynthesisJob &operator=(const SynthesisJob &) = delete;

    const SpeechText &text() const { return m_text; }

    // On the synthesis thread: speaks the whole text, then calls finish().
    void run(int sampleRate);
    // From any thread: ends the synthesis as soon as the engine hands over more audio.
    virtual void cancel();
    bool isCancelled() const { return m_cancelled; }

    // Words a minute for a rate: 175 at 0, three times as fast at 10, a third at -10.
    static double wordsPerMinute(int rate);

protected:
    // The engine's sample rate, once the job runs.
    int sampleRate() const { return m_sampleRate; }

    // Takes the next audio with the events that belong to it (or to audio before it).
    // Returning false ends the synthesis.
    virtual bool deliver(const qint16 *samples, qsizetype count, QList<SpeechEvent> &events) = 0;
    // Synthesis is over; `error` says why it failed, empty when it did not.
    virtual void finish(const QString &error) = 0;

private:
    friend int synthesisCallback(short *, int, espeak_EVENT *);
    bool take(const qint16 *samples, int count, const espeak_EVENT *events);
    QString synthesize(int sampleRate);
    void translate(const espeak_EVENT &event);
    void addPhoneme(qint64 sample, int phone);
    void closePhoneme(qint64 nextSample, int nextPhone);
    bool deliverAudio(const qint16 *samples, qsizetype count);

    SpeechText m_text;
    Settings m_settings;
    std::atomic_bool m_cancelled = false;
    std::unique_ptr<TimeStretcher> m_stretcher;
    int m_sampleRate = 0;
    qint64 m_delivered = 0;       // samples handed to deliver()
    QList<SpeechEvent> m_ready;   // events ready to go with the next audio
    QList<SpeechEvent> m_held;    // an open phoneme (first) and the events after it
    SpeechText::Range m_lastWord;
    int m_lastSentence = -1;
    QString m_error;
};
