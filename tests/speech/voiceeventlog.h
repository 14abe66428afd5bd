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

    struct Entry
    {
        Kind kind;
        int stream;
        int a = 0; // position, duration or level
        int b = 0; // length or next id
        int c = 0; // current id
        qint64 atMs = 0;
    };

    explicit VoiceEventLog(SpVoice *voice);

    QList<Entry> entries;

    QList<Entry> ofKind(Kind kind, int stream = 0) const;
    bool has(Kind kind, int stream) const { return !ofKind(kind, stream).isEmpty(); }
    // The texts the Word (or Sentence) events of `stream` select in `text`.
    QStringList selected(Kind kind, int stream, const QString &text) const;

private:
    void add(Kind kind, int stream, int a = 0, int b = 0, int c = 0);

    QElapsedTimer m_clock;
};
