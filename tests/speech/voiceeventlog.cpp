/*
 * Records each signal the given SpVoice raises as an Entry, stamped with the milliseconds since
 * the log was built. Tests can then filter entries by kind and stream through ofKind(), or get the
 * words that Word and Sentence events point at through selected().
 */
#include "voiceeventlog.h"

VoiceEventLog::VoiceEventLog(SpVoice *voice)
{
    // The clock starts before any signal is connected, so the first entry's atMs counts from
    // construction.
    m_clock.start();
    // Each connection uses `this` as its context, so it ends with the log. Each lambda fills only
    // the fields its signal reports and leaves the rest 0.
    connect(voice, &SpVoice::StartStream, this, [this](int s) { add({.kind = Start, .stream = s}); });
    connect(voice, &SpVoice::EndStream, this, [this](int s) { add({.kind = End, .stream = s}); });
    connect(voice, &SpVoice::Word, this, [this](int s, int position, int length) {
        add({.kind = Word, .stream = s, .position = position, .length = length});
    });
    connect(voice, &SpVoice::Sentence, this, [this](int s, int position, int length) {
        add({.kind = Sentence, .stream = s, .position = position, .length = length});
    });
    connect(voice, &SpVoice::Phoneme, this, [this](int s, int duration, int nextId, int currentId) {
        add({.kind = Phoneme, .stream = s, .duration = duration, .nextId = nextId, .currentId = currentId});
    });
    connect(voice, &SpVoice::Viseme, this, [this](int s, int duration, int nextId, int currentId) {
        add({.kind = Viseme, .stream = s, .duration = duration, .nextId = nextId, .currentId = currentId});
    });
    connect(voice, &SpVoice::AudioLevel, this, [this](int s, int level) { add({.kind = Level, .stream = s, .level = level}); });
}

QList<VoiceEventLog::Entry> VoiceEventLog::ofKind(Kind kind, int stream) const
{
    QList<Entry> matching;
    for (const Entry &entry : entries) {
        // A stream of 0 matches entries of every stream.
        if (entry.kind == kind && (stream == 0 || entry.stream == stream))
            matching << entry;
    }
    return matching;
}

QStringList VoiceEventLog::selected(Kind kind, int stream, const QString &text) const
{
    QStringList texts;
    // QString::mid clamps to the text: position 4 and length 10 in "Hello world" give "o world",
    // and a position past the end gives an empty string.
    for (const Entry &entry : ofKind(kind, stream))
        texts << text.mid(entry.position, entry.length);
    return texts;
}

void VoiceEventLog::add(Entry entry)
{
    // The stamp is the time the slot ran, not a time the voice reported.
    entry.atMs = m_clock.elapsed();
    entries.append(entry);
}
