#pragma once

#include "speechevent.h"
#include "speechtext.h"
#include "synthesissettings.h"

#include <QList>
#include <deque>

struct cst_voice_struct;
struct cst_wave_struct;
struct cst_utterance_struct;
struct cst_audio_streaming_info_struct;
class SynthesisOutput;

// One text through a Flite voice, a sentence at a time so that the first audio comes
// after the first sentence: each sentence's audio streams out as Flite makes it, with
// its words placed back on the original text and its phones as Phoneme events.
class FliteSynthesis
{
public:
    FliteSynthesis(const SpeechText &text, const SynthesisSettings &settings, SynthesisOutput &output,
                   cst_voice_struct *voice, float meanPitch);

    // Speaks the whole text, or until the output asks to stop; throws LecternError.
    void run();

private:
    friend int fliteStreamChunk(const cst_wave_struct *, int, int, int, cst_audio_streaming_info_struct *);
    void speakSentence(const SpeechText::Range &sentence);
    bool takeChunk(const cst_wave_struct *wave, int start, int size, int last);
    void collectEvents(const cst_utterance_struct *utterance);
    void collectWords(const cst_utterance_struct *utterance);
    void collectPhonemes(const cst_utterance_struct *utterance);
    // The sample on the text's timeline at a time in the sentence's audio.
    qint64 sampleAt(float seconds) const;
    bool deliver(const qint16 *samples, qsizetype count, bool last);

    const SpeechText &m_text;
    SynthesisSettings m_settings;
    SynthesisOutput &m_output;
    cst_voice_struct *m_voice;
    float m_meanPitch;
    int m_sampleRate;
    bool m_stopped = false;

    SpeechText::Range m_sentence; // the sentence being spoken
    qint64 m_sentenceStart = 0;   // its first sample on the text's timeline
    bool m_sentenceStreamed = false;
    qint64 m_delivered = 0;       // samples handed to the output
    std::deque<SpeechEvent> m_pending; // the sentence's events not yet handed over, in order
};
