/*
 * Speaks a text sentence by sentence through a Flite voice, turning each utterance's tokens and
 * segments into Sentence, Word and Phoneme events on the text's sample timeline. run sets speed
 * and pitch on the voice, installs the streaming callback and calls speakSentence for each
 * sentence. Flite then calls fliteStreamChunk with audio chunks, and the first chunk of each
 * sentence triggers collectEvents. deliver hands each chunk to the output with the pending events
 * that start before the chunk ends. A false return from the output stops streaming and ends the
 * sentence loop.
 */
#include "flitesynthesis.h"

#include "flitephones.h"
#include "lecternerror.h"
#include "phoneset.h"
#include "speechrange.h"
#include "synthesisoutput.h"

#include <algorithm>
#include <cmath>
#include <flite/flite.h>
#include <memory>

namespace {

// Pitch steps of the -10 .. 10 scale: half an octave up or down at the ends.
constexpr double PitchOctavesPerStep = 0.05;

// At one sample, the sentence comes before its first word, and the word before its phones.
int orderAtOneSample(SpeechEvent::Type type)
{
    switch (type) {
    case SpeechEvent::Sentence: return 0;
    case SpeechEvent::Word: return 1;
    case SpeechEvent::Phoneme: return 2;
    }
    // Reached only for a type outside the three cases; such events sort with the phones.
    return 2;
}

// The time a segment starts: where the one before it ends.
float segmentStart(const cst_item *segment)
{
    const cst_item *previous = item_prev(segment);
    return previous ? item_feat_float(previous, "end") : 0.0f;
}

// The first segment of a word, through its first syllable.
const cst_item *firstSegment(const cst_item *word)
{
    const cst_item *syllable = item_daughter(item_as(word, "SylStructure"));
    const cst_item *segment = syllable ? item_daughter(syllable) : nullptr;
    return segment ? item_as(segment, "Segment") : nullptr;
}

// Keeps the streaming callback on the voice only while this text is synthesised.
class StreamingScope
{
public:
    StreamingScope(cst_voice *voice, void *synthesis, cst_audio_stream_callback callback)
        : m_voice(voice)
    {
        cst_audio_streaming_info *info = new_audio_streaming_info();
        info->asc = callback;
        info->userdata = synthesis;
        flite_feat_set(m_voice->features, "streaming_info", audio_streaming_info_val(info));
    }
    // Removing the feature means a later synthesis with the same voice does not call back into
    // this object once it is gone.
    ~StreamingScope() { flite_feat_remove(m_voice->features, "streaming_info"); }
    StreamingScope(const StreamingScope &) = delete;
    StreamingScope &operator=(const StreamingScope &) = delete;

private:
    cst_voice *m_voice;
};

struct UtteranceDeleter
{
    void operator()(cst_utterance *utterance) const { delete_utterance(utterance); }
};

} // namespace

int fliteStreamChunk(const cst_wave *wave, int start, int size, int last, cst_audio_streaming_info *info)
{
    auto *synthesis = static_cast<FliteSynthesis *>(info->userdata);
    // Events are collected once per sentence, on its first chunk, when the utterance already holds
    // its segment timing; speakSentence resets the flag.
    if (!synthesis->m_sentenceStreamed) {
        synthesis->m_sentenceStreamed = true;
        synthesis->collectEvents(info->utt);
    }
    // Returning STOP ends this sentence's streaming; run then sees m_stopped and speaks no further
    // sentence.
    return synthesis->takeChunk(wave, start, size, last) ? CST_AUDIO_STREAM_CONT : CST_AUDIO_STREAM_STOP;
}

FliteSynthesis::FliteSynthesis(const SpeechText &text, const SynthesisSettings &settings, SynthesisOutput &output,
                               cst_voice *voice, float meanPitch)
    : m_text(text)
    , m_settings(settings)
    , m_output(output)
    , m_voice(voice)
    , m_meanPitch(meanPitch)
    , m_sampleRate(flite_get_param_int(voice->features, "sample_rate", 16000))
{
}

void FliteSynthesis::run()
{
    // The stretch is the inverse of the speed: a speed factor of 2 gives 0.5, halving each phone's
    // duration.
    flite_feat_set_float(m_voice->features, "duration_stretch", float(1.0 / SynthesisSettings::speedFactor(m_settings.rate)));
    // The pitch moves the mean f0 by 0.05 octave per step: a pitch of 10 gives mean × 2^0.5, so
    // 100 Hz becomes about 141 Hz.
    flite_feat_set_float(m_voice->features, "int_f0_target_mean",
                         float(m_meanPitch * std::exp2(PitchOctavesPerStep * SpeechRange::Pitch.bounded(m_settings.pitch))));
    // The scope spans all sentences and is also removed when speakSentence throws.
    const StreamingScope streaming(m_voice, this, fliteStreamChunk);
    const QList<SpeechText::Range> sentences = m_text.sentences();
    for (const SpeechText::Range &sentence : sentences) {
        speakSentence(sentence);
        if (m_stopped)
            return;
    }
}

void FliteSynthesis::speakSentence(const SpeechText::Range &sentence)
{
    m_sentence = sentence;
    // The sentence's timeline starts where the delivered audio ended, and event times in seconds
    // are added to this offset.
    m_sentenceStart = m_delivered;
    m_sentenceStreamed = false;
    m_pending.clear();
    const QByteArray text = m_text.engineText(sentence.start, sentence.end);
    const std::unique_ptr<cst_utterance, UtteranceDeleter> utterance(flite_synth_text(text.constData(), m_voice));
    if (!utterance)
        throw LecternError(QStringLiteral("Flite could not speak the sentence at character %1").arg(sentence.start + 1));
    // Once streaming has delivered the sentence's audio and events, or the output has stopped,
    // nothing is left to hand over.
    if (m_stopped || m_sentenceStreamed)
        return;
    // A sentence with nothing to say, or a voice that does not stream, comes out whole.
    collectEvents(utterance.get());
    const cst_wave *wave = utt_wave(utterance.get());
    // Passing last as true sends every pending event with this audio, even for a missing wave
    // delivered as zero samples.
    deliver(wave ? wave->samples : nullptr, wave ? wave->num_samples : 0, true);
}

bool FliteSynthesis::takeChunk(const cst_wave *wave, int start, int size, int last)
{
    if (m_stopped)
        return false;
    return deliver(wave->samples + start, size, last != 0);
}

void FliteSynthesis::collectEvents(const cst_utterance *utterance)
{
    SpeechEvent sentence{SpeechEvent::Sentence, m_sentenceStart};
    sentence.position = m_sentence.start;
    sentence.length = m_sentence.length();
    m_pending.push_back(sentence);
    if (utterance) {
        collectWords(utterance);
        collectPhonemes(utterance);
    }
    // A stable sort keeps the collection order among equal keys. A sentence, its first word and
    // its first phone at the same sample come out in that order.
    std::stable_sort(m_pending.begin(), m_pending.end(), [](const SpeechEvent &a, const SpeechEvent &b) {
        return a.sample != b.sample ? a.sample < b.sample : orderAtOneSample(a.type) < orderAtOneSample(b.type);
    });
}

qint64 FliteSynthesis::sampleAt(float seconds) const
{
    // For example, at 16000 Hz, 0.25 s into a sentence that starts at sample 48000 gives 48000 +
    // 4000 = 52000.
    return m_sentenceStart + qint64(std::llround(double(seconds) * m_sampleRate));
}

// Each token Flite read is found again in the sentence, in order: its words are spoken
// from the token's first segment on.
void FliteSynthesis::collectWords(const cst_utterance *utterance)
{
    const QString &text = m_text.text();
    int cursor = m_sentence.start;
    for (const cst_item *token = relation_head(utt_relation(utterance, "Token")); token; token = item_next(token)) {
        const QString name = QString::fromUtf8(item_feat_string(token, "name"));
        // The search starts at the cursor, so repeated words match one after another. A token not
        // found inside the sentence is skipped without moving the cursor.
        const qsizetype found = name.isEmpty() ? -1 : text.indexOf(name, cursor);
        if (found < 0 || found + name.size() > m_sentence.end)
            continue;
        cursor = int(found + name.size());
        const cst_item *word = item_daughter(token);
        const cst_item *segment = word ? firstSegment(word) : nullptr;
        if (!segment)
            continue;
        SpeechEvent event{SpeechEvent::Word, sampleAt(segmentStart(segment))};
        event.position = int(found);
        event.length = int(name.size());
        m_pending.push_back(event);
    }
}

void FliteSynthesis::collectPhonemes(const cst_utterance *utterance)
{
    SpeechEvent *previous = nullptr;
    for (const cst_item *segment = relation_head(utt_relation(utterance, "Segment")); segment; segment = item_next(segment)) {
        const int phone = FlitePhones::phoneFromName(item_feat_string(segment, "name"));
        if (!phone)
            continue;
        const float start = segmentStart(segment);
        SpeechEvent event{SpeechEvent::Phoneme, sampleAt(start)};
        event.phone = phone;
        event.nextPhone = PhoneSet::Silence;
        // The duration is in milliseconds: a segment from 0.10 s to 0.18 s gives 80.
        event.duration = int(std::lround((item_feat_float(segment, "end") - start) * 1000));
        if (previous)
            previous->nextPhone = phone;
        m_pending.push_back(event);
        // The pointer stays valid because push_back on a deque does not invalidate references to
        // existing elements.
        previous = &m_pending.back();
    }
}

bool FliteSynthesis::deliver(const qint16 *samples, qsizetype count, bool last)
{
    QList<SpeechEvent> events;
    const qint64 end = m_delivered + count;
    // An event goes with the chunk whose range holds its sample. With 1000 samples already
    // delivered and a 500-sample chunk, events before sample 1500 go now.
    while (!m_pending.empty() && (last || m_pending.front().sample < end)) {
        events.append(m_pending.front());
        m_pending.pop_front();
    }
    m_stopped = !m_output.deliver(samples, count, events);
    // m_delivered advances even when the output stops.
    m_delivered = end;
    return !m_stopped;
}
