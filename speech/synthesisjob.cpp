/*
 * Drives one espeak-ng synthesis. synthesize registers a callback, points a thread-local at the
 * job and calls espeak_Synth, which calls back on the same thread with audio and events. take
 * turns the events into SpeechEvents on the job's sample timeline. When the rate is below the
 * engine's slowest, take also time-stretches the audio, and it hands both to deliver. Phoneme
 * events are held until the next phoneme gives their length, with later events queued behind them
 * to keep order. A false return from take stops the engine.
 */
#include "synthesisjob.h"

#include "lecternerror.h"
#include "phoneset.h"
#include "timestretcher.h"

#include <espeak-ng/speak_lib.h>
#include <cmath>
#include <cstring>

namespace {

constexpr double NormalWordsPerMinute = 175;
// espeak-ng speaks no slower than this; slower rates are stretched afterwards.
constexpr double SlowestEngineWordsPerMinute = espeakRATE_MINIMUM;

// Thread-local so the callback finds the job running on its own thread; it is null outside
// espeak_Synth.
thread_local SynthesisJob *t_running = nullptr;

} // namespace

int synthesisCallback(short *samples, int count, espeak_EVENT *events)
{
    // espeak-ng continues on 0 and aborts on 1, so a callback with no running job also aborts the
    // synthesis.
    return t_running && t_running->take(samples, count, events) ? 0 : 1;
}

SynthesisJob::SynthesisJob(const QString &text, const Settings &settings)
    : m_text(text)
    , m_settings(settings)
{
}

SynthesisJob::~SynthesisJob() = default;

double SynthesisJob::wordsPerMinute(int rate)
{
    // The rate is clamped to -10..10 first: 5 gives 175 × 3^0.5 ≈ 303 words a minute, and -5 about
    // 101.
    return NormalWordsPerMinute * std::pow(3.0, qBound(-10, rate, 10) / 10.0);
}

void SynthesisJob::cancel()
{
    m_cancelled = true;
}

void SynthesisJob::run(int sampleRate)
{
    QString error;
    // A job cancelled before it runs never touches the engine, yet still gets finish() with an
    // empty error.
    if (!m_cancelled) {
        try {
            error = synthesize(sampleRate);
        } catch (const LecternError &e) {
            error = e.message();
        }
    }
    finish(error);
}

QString SynthesisJob::synthesize(int sampleRate)
{
    m_sampleRate = sampleRate;
    espeak_SetSynthCallback(synthesisCallback);
    if (espeak_SetVoiceByName(m_settings.voice.constData()) != EE_OK)
        return QStringLiteral("The voice %1 is not available").arg(QString::fromUtf8(m_settings.voice));

    const double wordsPerMinute = SynthesisJob::wordsPerMinute(m_settings.rate);
    // The engine speaks at the requested rate or its slowest, whichever is higher; below the
    // slowest, the stretcher gets a speed under 1, the requested rate divided by the slowest.
    espeak_SetParameter(espeakRATE, int(std::lround(std::max(wordsPerMinute, SlowestEngineWordsPerMinute))), 0);
    if (wordsPerMinute < SlowestEngineWordsPerMinute)
        m_stretcher = std::make_unique<TimeStretcher>(sampleRate, wordsPerMinute / SlowestEngineWordsPerMinute);

    const QByteArray text = m_text.engineText();
    t_running = this;
    // The length includes the terminating null byte.
    const espeak_ERROR result = espeak_Synth(text.constData(), size_t(text.size()) + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8, nullptr, nullptr);
    t_running = nullptr;
    // An error recorded in the callback, or a cancel, wins over the engine's result code; a cancel
    // with no error returns an empty string.
    if (!m_error.isEmpty() || m_cancelled)
        return m_error;
    if (result != EE_OK)
        return QStringLiteral("The speech engine failed to speak the text (error %1)").arg(int(result));

    QList<qint16> tail;
    if (m_stretcher)
        m_stretcher->flush(tail);
    // The last held phoneme closes at the true end of the audio (samples delivered plus the
    // stretcher's tail) with silence as the next phone, and is released with any events queued
    // behind it.
    closePhoneme(m_delivered + tail.size(), PhoneSet::Silence);
    m_ready += m_held;
    m_held.clear();
    // Runs even with an empty tail, so the released events still reach deliver().
    deliverAudio(tail.constData(), tail.size());
    return m_error;
}

bool SynthesisJob::take(const qint16 *samples, int count, const espeak_EVENT *events)
{
    if (m_cancelled)
        return false;
    try {
        for (const espeak_EVENT *event = events; event && event->type != espeakEVENT_LIST_TERMINATED; ++event)
            translate(*event);
        if (!m_stretcher)
            return deliverAudio(samples, count);
        QList<qint16> stretched;
        m_stretcher->process(samples, count, stretched);
        return deliverAudio(stretched.constData(), stretched.size());
    } catch (const LecternError &e) {
        m_error = e.message();
        return false;
    }
}

bool SynthesisJob::deliverAudio(const qint16 *samples, qsizetype count)
{
    // Cancellation is checked after deliver, so a cancel during delivery stops the engine; m_ready
    // empties because its events went with this audio.
    const bool goOn = deliver(samples, count, m_ready) && !m_cancelled;
    m_delivered += count;
    m_ready.clear();
    return goOn;
}

void SynthesisJob::translate(const espeak_EVENT &event)
{
    // Sample positions are divided by the stretch speed to land on the stretched timeline: at
    // speed 0.5, sample 1000 becomes 2000.
    const qint64 sample = m_stretcher ? qint64(std::llround(event.sample / m_stretcher->speed())) : event.sample;
    switch (event.type) {
    case espeakEVENT_WORD: {
        // The engine closes a text with empty words that point nowhere.
        if (event.length <= 0)
            return;
        const SpeechText::Range word = m_text.wordAt(m_text.offsetOfEnginePosition(event.text_position), m_lastWord);
        // The previous word is passed as a hint and also filters repeats, so the same word
        // reported twice yields one event.
        if (!word.isValid() || word == m_lastWord)
            return;
        m_lastWord = word;
        // While a phoneme is held, words and sentences queue behind it in m_held, so they go out
        // after that phoneme.
        SpeechEvent wordEvent{SpeechEvent::Word, sample};
        wordEvent.position = word.start;
        wordEvent.length = word.length();
        (m_held.isEmpty() ? m_ready : m_held).append(wordEvent);
        return;
    }
    case espeakEVENT_SENTENCE: {
        const int start = m_text.skipSpaces(m_text.offsetOfEnginePosition(event.text_position));
        // A sentence is dropped when it starts past the text, does not start beyond the last one
        // reported, or follows a title abbreviation.
        if (start >= m_text.size() || start <= m_lastSentence || m_text.followsTitleAbbreviation(start))
            return;
        m_lastSentence = start;
        SpeechEvent sentence{SpeechEvent::Sentence, sample};
        sentence.position = start;
        (m_held.isEmpty() ? m_ready : m_held).append(sentence);
        return;
    }
    case espeakEVENT_PHONEME: {
        // The id buffer need not be null-terminated, so strnlen bounds the length by its size; a
        // mnemonic that gives 0 is dropped.
        const int phone = PhoneSet::phoneFromMnemonic(
            QByteArrayView(event.id.string, qsizetype(strnlen(event.id.string, sizeof event.id.string))));
        if (phone)
            addPhoneme(sample, phone);
        return;
    }
    default:
        return;
    }
}

void SynthesisJob::addPhoneme(qint64 sample, int phone)
{
    // A phoneme event names the phone after it and lasts until it: hold it (and the
    // events behind it, to keep their order) until the next phone is known.
    closePhoneme(sample, phone);
    // The phoneme held before, with the events queued behind it, moves to m_ready before the new
    // one opens.
    m_ready += m_held;
    m_held.clear();
    SpeechEvent phoneme{SpeechEvent::Phoneme, sample};
    phoneme.phone = phone;
    m_held.append(phoneme);
}

void SynthesisJob::closePhoneme(qint64 nextSample, int nextPhone)
{
    if (m_held.isEmpty())
        return;
    SpeechEvent &open = m_held.first();
    open.nextPhone = nextPhone;
    // The gap is in samples and the duration in milliseconds: at 22,050 samples a second, 11,025
    // samples give 500; a negative gap gives 0.
    open.duration = int(std::max<qint64>(0, nextSample - open.sample) * 1000 / m_sampleRate);
}
