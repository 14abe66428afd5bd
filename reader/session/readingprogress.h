#pragma once

#include "textsentences.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <optional>

// How far a reading has come, as the status line shows it: the sentence being spoken
// among the text's sentences, the time spent speaking (pauses left out) and an estimate
// of the time left at the voice's speed, or at the speed the rate gives at first.
//
// The speed is measured from word to word, in characters a second over all the words
// heard at this rate, readings before this one included: the estimate settles as the
// reading goes on, and a Skip, Back or Rewind moves where it counts from without
// starting the measuring again. The jump itself is not counted as read.
class ReadingProgress
{
    Q_DECLARE_TR_FUNCTIONS(ReadingProgress)

public:
    // A reading of characters from..end of a text with `sentences` at engine rate `rate`
    // (-10..10) begins.
    void start(const TextSentences &sentences, int from, int end, int rate);
    // The text's sentences, when they were not known as the reading began.
    void setSentences(const TextSentences &sentences);
    void stop();
    bool isRunning() const;
    void pause();
    void resume();
    // The sentence at `position` is being spoken.
    void sentence(int position);
    // The word at `position` is being spoken.
    void word(int position);

    // "Sentence 3 of 12 · 0:41 spoken, about 2:05 left"; empty when not running.
    QString status() const;
    // Where the reading is: the word or sentence heard last, or where it began.
    int position() const { return m_position; }
    // The time spent speaking since the reading began, pauses left out.
    qint64 spokenMs() const;
    // About how long until the reading comes to `position`, at the voice's speed.
    qint64 msUntil(int position) const;

    static QString formatDuration(qint64 ms);
    // Characters a second at an engine rate: 175 words a minute times 3^(rate/10).
    static double nominalCharactersPerSecond(int rate);

private:
    double charactersPerSecond() const;

    TextSentences m_sentences{QString()};
    bool m_running = false;
    int m_from = 0;
    int m_end = 0;
    int m_position = 0;
    int m_rate = 0;
    // The voice's speed as measured, and the word it was last measured at.
    qint64 m_measuredCharacters = 0;
    qint64 m_measuredMs = 0;
    int m_lastWord = -1;
    qint64 m_lastWordMs = 0;
    qint64 m_spokenBeforePause = 0;
    QElapsedTimer m_clock; // runs while speaking, invalid while paused
};
