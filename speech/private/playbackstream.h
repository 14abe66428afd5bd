#pragma once

#include "synthesisjob.h"

#include <QMutex>
#include <QString>
#include <QWaitCondition>
#include <deque>
#include <functional>

// A text being spoken aloud: the synthesis thread fills it, the voice plays it. The
// engine is kept a bounded stretch ahead of playback, so a long text starts at once
// and memory stays small: synthesis waits while the stream holds enough audio, and the
// next few sentence starts, to play on.
class PlaybackStream : public SynthesisJob
{
public:
    PlaybackStream(TextToSpeechEngine &engine, const QString &text, const SynthesisSettings &settings);

    // Called on the synthesis thread whenever the stream had nothing and now has audio,
    // or synthesis has ended.
    void setDataNotifier(std::function<void()> notifier);

    void cancel() override;

    // Playback side (the voice's thread).
    // Moves up to `max` samples into `samples` and the events of the audio taken so far
    // into `events`; returns how many samples were taken.
    qsizetype take(qint16 *samples, qsizetype max, QList<SpeechEvent> &events);
    // Samples taken so far: the next sample to play.
    qint64 position() const;
    // Synthesis has ended and everything has been taken.
    bool atEnd() const;
    // Synthesis has ended; `error` says why it failed.
    bool isFinished(QString *error = nullptr) const;

    // How many sentences the engine has reported.
    int sentenceCount() const;
    // Drops the audio and events before the start of sentence `index` (which must be
    // known), so that playback goes on from there.
    void seekToSentence(int index);
    // Drops everything synthesised so far.
    void discardAll();

    // The length of the sentence starting at `position`: up to the next sentence start,
    // or the end of the text, or while synthesis goes on, the end of the last word so far.
    int sentenceLength(int position) const;

    bool deliver(const qint16 *samples, qsizetype count, QList<SpeechEvent> &events) override;

protected:
    void finish(const QString &error) override;

private:
    struct SentenceStart
    {
        qint64 sample;
        int position;
    };

    bool tooFarAhead() const;
    int sentencesAfter(qint64 sample) const;
    void dropTo(qint64 sample);
    void notify();

    mutable QMutex m_mutex;
    QWaitCondition m_taken;
    std::deque<qint16> m_samples;
    std::deque<SpeechEvent> m_events;
    QList<SentenceStart> m_sentences;
    qint64 m_position = 0;   // samples taken or dropped
    int m_wordEnd = 0;       // end of the last word reported
    bool m_finished = false;
    QString m_error;
    std::function<void()> m_notifier;
};
