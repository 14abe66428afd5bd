/*
 * Runs one text through espeak-ng synchronously. The C callback reaches this object through a
 * thread-local pointer set only during espeak_Synth. Each chunk's events are translated into
 * SpeechEvents on the output's sample timeline before its audio is delivered. Rates below the
 * engine's slowest are synthesised at that slowest rate and then stretched, and event samples are
 * scaled to match. A phoneme event is held until the next phone gives its duration, and later
 * events wait behind it to keep their order.
 */
#include "espeaksynthesis.h"

#include "espeakphonemes.h"
#include "lecternerror.h"
#include "phoneset.h"
#include "speechrange.h"
#include "synthesisoutput.h"
#include "timestretcher.h"

#include <espeak-ng/speak_lib.h>
#include <cmath>
#include <cstring>

namespace {

// espeak-ng speaks no slower than this; slower rates are stretched afterwards.
constexpr double SlowestEngineWordsPerMinute = espeakRATE_MINIMUM;
constexpr int NormalPitch = 50;
constexpr int PitchStep = 4; // per step of the -10 .. 10 scale, on the engine's 0 .. 100

// espeak_Synth gets no user data here, so the callback finds the running synthesis through this
// pointer.
thread_local EspeakSynthesis *t_running = nullptr;

} // namespace

int espeakSynthesisCallback(short *samples, int count, espeak_EVENT *events)
{
    // Returning 0 lets espeak-ng continue and 1 makes it abort; with no synthesis running it
    // aborts.
    return t_running && t_running->take(samples, count, events) ? 0 : 1;
}

EspeakSynthesis::EspeakSynthesis(const SpeechText &text, const SynthesisSettings &settings, SynthesisOutput &output,
                                 int sampleRate)
    : m_text(text)
    , m_settings(settings)
    , m_output(output)
    , m_sampleRate(sampleRate)
{
}

EspeakSynthesis::~EspeakSynthesis() = default;

void EspeakSynthesis::run()
{
    espeak_SetSynthCallback(espeakSynthesisCallback);
    if (espeak_SetVoiceByName(m_settings.voice.toUtf8().constData()) != EE_OK)
        throw LecternError(QStringLiteral("The voice %1 is not available").arg(m_settings.voice));

    const double wordsPerMinute = SynthesisSettings::wordsPerMinute(m_settings.rate);
    // Rates the engine cannot reach are spoken at its slowest and stretched by the ratio, a speed
    // below 1 that lengthens the audio.
    espeak_SetParameter(espeakRATE, int(std::lround(std::max(wordsPerMinute, SlowestEngineWordsPerMinute))), 0);
    // Pitch 10 gives 50 + 40 = 90, and -10 gives 10.
    espeak_SetParameter(espeakPITCH, NormalPitch + PitchStep * SpeechRange::Pitch.bounded(m_settings.pitch), 0);
    if (wordsPerMinute < SlowestEngineWordsPerMinute)
        m_stretcher = std::make_unique<TimeStretcher>(m_sampleRate, wordsPerMinute / SlowestEngineWordsPerMinute);

    const QByteArray text = m_text.engineText(SpeechText::Phonemes::Said);
    t_running = this;
    // espeakPHONEMES admits the [[...]] phoneme input that engineText(Said) writes for phoneme
    // spans. The size includes the terminating NUL.
    const espeak_ERROR result = espeak_Synth(text.constData(), size_t(text.size()) + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr);
    t_running = nullptr;
    // Errors thrown inside the callback are kept in m_error and raised here, after espeak-ng has
    // returned. A stop asked by the output ends quietly before the result is judged.
    if (!m_error.isEmpty())
        throw LecternError(m_error);
    if (m_stopped)
        return;
    if (result != EE_OK)
        throw LecternError(QStringLiteral("The speech engine failed to speak the text (error %1)").arg(int(result)));

    QList<qint16> tail;
    if (m_stretcher)
        m_stretcher->flush(tail);
    // The last phone lasts until the end of all audio, tail included, with silence after it. The
    // held events then go out with the tail, which is delivered even when it is empty.
    closePhoneme(m_delivered + tail.size(), PhoneSet::Silence);
    m_ready += m_held;
    m_held.clear();
    deliverAudio(tail.constData(), tail.size());
}

bool EspeakSynthesis::take(const qint16 *samples, int count, const espeak_EVENT *events)
{
    if (m_stopped)
        return false;
    try {
        // Events are translated before their chunk is delivered, so the ready ones go out with it.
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

bool EspeakSynthesis::deliverAudio(const qint16 *samples, qsizetype count)
{
    m_stopped = !m_output.deliver(samples, count, m_ready);
    // m_delivered counts the samples handed over so far, on the stretched timeline; run uses it as
    // the end of the last phone.
    m_delivered += count;
    m_ready.clear();
    return !m_stopped;
}

void EspeakSynthesis::translate(const espeak_EVENT &event)
{
    // With stretching, engine sample positions are divided by the speed: at 0.5, sample 1000
    // becomes 2000.
    const qint64 sample = m_stretcher ? qint64(std::llround(event.sample / m_stretcher->speed())) : event.sample;
    switch (event.type) {
    case espeakEVENT_WORD: {
        // The engine closes a text with empty words that point nowhere.
        if (event.length <= 0)
            return;
        // Repeated or in-between engine positions resolve to the word already reported or to
        // nothing, so each word gives one event. Events wait in m_held while a phoneme is held.
        const SpeechText::Range word = m_text.wordAt(m_text.offsetOfEnginePosition(event.text_position), m_lastWord);
        if (!word.isValid() || word == m_lastWord)
            return;
        m_lastWord = word;
        SpeechEvent wordEvent{SpeechEvent::Word, sample};
        wordEvent.position = word.start;
        wordEvent.length = word.length();
        (m_held.isEmpty() ? m_ready : m_held).append(wordEvent);
        return;
    }
    case espeakEVENT_SENTENCE: {
        const int start = m_text.skipSpaces(m_text.offsetOfEnginePosition(event.text_position));
        // A sentence start must lie inside the text, move forward and not follow a title such as
        // "Dr.", the same rule sentences() applies.
        if (start >= m_text.size() || start <= m_lastSentence || m_text.followsTitleAbbreviation(start))
            return;
        m_lastSentence = start;
        SpeechEvent sentence{SpeechEvent::Sentence, sample};
        sentence.position = start;
        (m_held.isEmpty() ? m_ready : m_held).append(sentence);
        return;
    }
    case espeakEVENT_PHONEME: {
        // id.string is a fixed-size field that need not end in NUL, so its length is bounded by
        // its size.
        const int phone = EspeakPhonemes::phoneFromMnemonic(
            QByteArrayView(event.id.string, qsizetype(strnlen(event.id.string, sizeof event.id.string))));
        if (phone)
            addPhoneme(sample, phone);
        return;
    }
    default:
        return;
    }
}

void EspeakSynthesis::addPhoneme(qint64 sample, int phone)
{
    // A phoneme event names the phone after it and lasts until it: hold it (and the
    // events behind it, to keep their order) until the next phone is known.
    closePhoneme(sample, phone);
    m_ready += m_held;
    m_held.clear();
    SpeechEvent phoneme{SpeechEvent::Phoneme, sample};
    phoneme.phone = phone;
    m_held.append(phoneme);
}

void EspeakSynthesis::closePhoneme(qint64 nextSample, int nextPhone)
{
    // Nothing is held before the first phoneme.
    if (m_held.isEmpty())
        return;
    SpeechEvent &open = m_held.first();
    open.nextPhone = nextPhone;
    // Duration in milliseconds: 2205 samples at 22050 Hz give 100, and a next sample before the
    // open one gives 0.
    open.duration = int(std::max<qint64>(0, nextSample - open.sample) * 1000 / m_sampleRate);
}
