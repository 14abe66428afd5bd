#include "voiceeventlog.h"

VoiceEventLog::VoiceEventLog(SpVoice *voice)
{
    m_clock.start();
    connect(voice, &SpVoice::StartStream, this, [this](int s) { add(Start, s); });
    connect(voice, &SpVoice::EndStream, this, [this](int s) { add(End, s); });
    connect(voice, &SpVoice::Word, this, [this](int s, int p, int l) { add(Word, s, p, l); });
    connect(voice, &SpVoice::Sentence, this, [this](int s, int p, int l) { add(Sentence, s, p, l); });
    connect(voice, &SpVoice::Phoneme, this, [this](int s, int d, int n, int c) { add(Phoneme, s, d, n, c); });
    connect(voice, &SpVoice::Viseme, this, [this](int s, int d, int n, int c) { add(Viseme, s, d, n, c); });
    connect(voice, &SpVoice::AudioLevel, this, [this](int s, int level) { add(Level, s, level); });
}

QList<VoiceEventLog::Entry> VoiceEventLog::ofKind(Kind kind, int stream) const
{
    QList<Entry> matching;
    for (const Entry &entry : entries) {
        if (entry.kind == kind && (stream == 0 || entry.stream == stream))
            matching << entry;
    }
    return matching;
}

QStringList VoiceEventLog::selected(Kind kind, int stream, const QString &text) const
{
    QStringList texts;
    for (const Entry &entry : ofKind(kind, stream))
        texts << text.mid(entry.a, entry.b);
    return texts;
}

void VoiceEventLog::add(Kind kind, int stream, int a, int b, int c)
{
    entries.append({kind, stream, a, b, c, m_clock.elapsed()});
}
