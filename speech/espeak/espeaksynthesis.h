#pragma once

#include "speechevent.h"
#include "speechtext.h"
#include "synthesissettings.h"

#include <QList>
#include <espeak-ng/speak_lib.h>
#include <memory>

class SynthesisOutput;
class TimeStretcher;

// One text through espeak-ng: its audio (stretched below the engine's slowest rate) and
// its events, turned into SpeechEvents on the text's sample timeline.
class EspeakSynthesis
{
public:
    EspeakSynthesis(const SpeechText &text, const SynthesisSettings &settings, SynthesisOutput &output, int sampleRate);
    ~EspeakSynthesis();
    EspeakSynthesis(const EspeakSynthesis &) = delete;
    EspeakSynthesis &operator=(const EspeakSynthesis &) = delete;

    // Speaks the whole text, or until the output asks to stop; throws LecternError.
    void run();

private:
    friend int espeakSynthesisCallback(short *, int, espeak_EVENT *);
    bool take(const qint16 *samples, int count, const espeak_EVENT *events);
    void translate(const espeak_EVENT &event);
    void addPhoneme(qint64 sample, int phone);
    void closePhoneme(qint64 nextSample, int nextPhone);
    bool deliverAudio(const qint16 *samples, qsizetype count);

    const SpeechText &m_text;
    SynthesisSettings m_settings;
    SynthesisOutput &m_output;
    int m_sampleRate;
    bool m_stopped = false;
    std::unique_ptr<TimeStretcher> m_stretcher;
    qint64 m_delivered = 0;       // samples handed to the output
    QList<SpeechEvent> m_ready;   // events ready to go with the next audio
    QList<SpeechEvent> m_held;    // an open phoneme (first) and the events after it
    SpeechText::Range m_lastWord;
    int m_lastSentence = -1;
    QString m_error;
};
