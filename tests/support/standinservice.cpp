/*
 * Speaks texts silently on a timer. speak queues a text split into words; each tick then starts
 * the front text's stream, emits one word's events, or finishes that text. pause and resume stop
 * and restart the clock, skipSentences moves ahead through the queue, and finishCurrent pops a
 * text and emits done.
 */
#include "standinservice.h"

#include "speechenums.h"
#include "standinengine.h"
#include "speechtext.h"

StandInService::StandInService(int wordMs)
{
    m_clock.setInterval(wordMs);
    connect(&m_clock, &QTimer::timeout, this, &StandInService::tick);
}

QList<StandInService::SpokenWord> StandInService::wordsOf(const QString &text)
{
    QList<SpokenWord> words;
    for (const SpeechText::Range &sentence : SpeechText(text).sentences()) {
        bool first = true;
        // A word is a run of letters or digits inside a sentence; the spaces and punctuation
        // between words are skipped.
        int at = sentence.start;
        while (at < sentence.end) {
            while (at < sentence.end && !text.at(at).isLetterOrNumber())
                ++at;
            const int start = at;
            while (at < sentence.end && text.at(at).isLetterOrNumber())
                ++at;
            if (at > start) {
                words.append({start, at - start, first, sentence.length()});
                first = false;
            }
        }
    }
    return words;
}

int StandInService::visemeOf(const QString &word)
{
    const QChar first = word.isEmpty() ? QChar() : word.at(0).toLower();
    // A letter maps to 1 plus its code point modulo 21, so 'a' (97) gives 1 + 97 % 21 = 14;
    // anything else gives 0.
    return first.isLetter() ? 1 + first.unicode() % 21 : 0;
}

void StandInService::speak(int streamNumber, TextToSpeechEngine &, const QString &text, const SynthesisSettings &settings)
{
    StandInEngine::utterances().append({settings.voice, text});
    m_queue.push_back({streamNumber, text, wordsOf(text)});
    m_unfinished.append(streamNumber);
    // While paused the clock stays off; resume starts it again only if the queue holds work.
    if (!m_paused)
        m_clock.start();
}

void StandInService::pause()
{
    m_paused = true;
    m_clock.stop();
}

void StandInService::resume()
{
    m_paused = false;
    if (isBusy())
        m_clock.start();
}

// Counts on into the queued texts; a text skipped to its end ends.
int StandInService::skipSentences(int count)
{
    int left = count;
    while (left > 0 && !m_queue.empty()) {
        Utterance &current = m_queue.front();
        // Searches after the next word for sentence starts, counting down at each one. If a text
        // runs out first, it ends and the count carries into the next text.
        for (int index = current.next + 1; index < current.words.size(); ++index) {
            if (current.words.at(index).startsSentence && --left == 0) {
                current.next = index;
                return count;
            }
        }
        finishCurrent();
    }
    return count;
}

bool StandInService::isBusy() const
{
    return !m_queue.empty();
}

void StandInService::tick()
{
    if (m_queue.empty()) {
        m_clock.stop();
        return;
    }
    Utterance &current = m_queue.front();
    // The first tick only starts the stream, so the first word comes one interval later.
    if (!current.started) {
        current.started = true;
        if (wants(SVEStartInputStream))
            emit StartStream(current.streamNumber);
        return;
    }
    if (current.next >= current.words.size()) {
        finishCurrent();
        return;
    }
    const SpokenWord &word = current.words.at(current.next++);
    const QString spelled = current.text.mid(word.start, word.length);
    if (word.startsSentence && wants(SVESentenceBoundary))
        emit Sentence(current.streamNumber, word.start, word.sentenceLength);
    if (wants(SVEWordBoundary))
        emit Word(current.streamNumber, word.start, word.length);
    if (wants(SVEPhoneme))
        emit Phoneme(current.streamNumber, int(m_clock.interval()), 0, 1 + spelled.at(0).unicode() % 49);
    if (wants(SVEViseme))
        emit Viseme(current.streamNumber, int(m_clock.interval()), 0, visemeOf(spelled));
}

void StandInService::finishCurrent()
{
    const Utterance finished = std::move(m_queue.front());
    m_queue.pop_front();
    m_unfinished.removeAll(finished.streamNumber);
    // A text that never reached its first tick gets no EndStream, but it still gets done.
    if (finished.started && wants(SVEEndInputStream))
        emit EndStream(finished.streamNumber);
    emit done(finished.streamNumber);
    if (m_queue.empty())
        m_clock.stop();
}
