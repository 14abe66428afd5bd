#pragma once

#include "spvoice.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>

// Everything a voice raises, in order, with the time it was handled.
class VoiceEventLog : public QObject
{
    Q_OBJECT

public:
    enum Kind { Start, End, Word, Sentence, Phoneme, Viseme, Level };

    // What one event reported; the fields its kind does not report stay 0.
    struct Entry
    {
        Kind kind = Start;
        int stream = 0;
        // Word and Sentence: the characters of the text they select.
        int position = 0;
        int length = 0;
        // Phoneme and Viseme: how long the sound lasts, the id of the one after it and its own.
        int duration = 0;
        int nextId = 0;
        int currentId = 0;
        // Level: the audio level, 0 to 100.
        int level = 0;
        qint64 atMs = 0;
    };

    explicit VoiceEventLog(SpVoice *voice);

    QList<Entry> entries;

    QList<Entry> ofKind(Kind kind, int stream = 0) const;
    bool has(Kind kind, int stream) const { return !ofKind(kind, stream).isEmpty(); }
    // The texts the Word (or Sentence) events of `stream` select in `text`.
    QStringList selected(Kind kind, int stream, const QString &text) const;

private:
    // Stamps `entry` with the time it is handled and appends it.
    void add(Entry entry);

    QElapsedTimer m_clock;
};
