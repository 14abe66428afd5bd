/*
 * Encodes the worker's payloads with QDataStream. A request carries the text, voice, rate and
 * pitch. An audio payload is a counted list of events, then the samples as a length-prefixed byte
 * block. A done payload is one string. Each reader parses a payload and accepts it only when the
 * stream has no error and every byte was consumed (wholeAndRead), so truncated or trailing data is
 * refused.
 */
#include "workermessages.h"

#include <QDataStream>
#include <QIODevice>

// Beside SpeechEvent, where QList's stream operators look for them.
static QDataStream &operator<<(QDataStream &out, const SpeechEvent &event)
{
    // Fields are written in a fixed order; operator>> must read them back in the same order.
    return out << qint32(event.type) << event.sample << qint32(event.position) << qint32(event.length)
               << qint32(event.phone) << qint32(event.nextPhone) << qint32(event.duration);
}

static QDataStream &operator>>(QDataStream &in, SpeechEvent &event)
{
    qint32 type = 0;
    in >> type >> event.sample >> event.position >> event.length >> event.phone >> event.nextPhone >> event.duration;
    // A type outside Sentence to Phoneme marks the stream corrupt, so readEvents and wholeAndRead
    // reject the payload.
    if (type < SpeechEvent::Sentence || type > SpeechEvent::Phoneme)
        in.setStatus(QDataStream::ReadCorruptData);
    event.type = SpeechEvent::Type(type);
    return in;
}

namespace {

// A count is read before what it counts: the payload must be able to hold that many
// events before any room is made for them, or a forged count would take all memory.
constexpr qsizetype SmallestEventBytes = 4 + 8 + 5 * 4;

void writeEvents(QDataStream &out, const QList<SpeechEvent> &events)
{
    out << quint32(events.size());
    for (const SpeechEvent &event : events)
        out << event;
}

// SmallestEventBytes is 32. A 1000-byte payload can claim at most 1000 / 32 = 31 events, and a
// larger count fails before resize.
bool readEvents(QDataStream &in, qsizetype payloadSize, QList<SpeechEvent> &events)
{
    quint32 count = 0;
    in >> count;
    events.clear();
    if (in.status() != QDataStream::Ok || qsizetype(count) > payloadSize / SmallestEventBytes)
        return false;
    events.resize(count);
    for (SpeechEvent &event : events)
        in >> event;
    return in.status() == QDataStream::Ok;
}

// Rejects a read error and also bytes left over after the last field.
bool wholeAndRead(const QDataStream &in)
{
    return in.status() == QDataStream::Ok && in.atEnd();
}

} // namespace

namespace WorkerMessages {

QByteArray request(const QString &text, const SynthesisSettings &settings)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << text << settings.voice << qint32(settings.rate) << qint32(settings.pitch);
    return payload;
}

bool readRequest(const QByteArray &payload, QString &text, SynthesisSettings &settings)
{
    QDataStream in(payload);
    in >> text >> settings.voice >> settings.rate >> settings.pitch;
    return wholeAndRead(in);
}

QByteArray audio(const qint16 *samples, qsizetype count, const QList<SpeechEvent> &events)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    writeEvents(out, events);
    // writeBytes puts the byte count before the data; readAudio reads it back as a quint32.
    out.writeBytes(reinterpret_cast<const char *>(samples), uint(count * sizeof(qint16)));
    return payload;
}

bool readAudio(const QByteArray &payload, QList<qint16> &samples, QList<SpeechEvent> &events)
{
    QDataStream in(payload);
    if (!readEvents(in, payload.size(), events))
        return false;
    quint32 bytes = 0;
    in >> bytes;
    // An odd byte count cannot be whole samples, and a count larger than the payload is refused
    // before resize.
    if (in.status() != QDataStream::Ok || bytes % sizeof(qint16) != 0 || bytes > payload.size())
        return false;
    samples.resize(bytes / sizeof(qint16));
    // Fewer bytes than announced means the payload was truncated.
    if (in.readRawData(reinterpret_cast<char *>(samples.data()), int(bytes)) != int(bytes))
        return false;
    return wholeAndRead(in);
}

QByteArray done(const QString &error)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << error;
    return payload;
}

bool readDone(const QByteArray &payload, QString &error)
{
    QDataStream in(payload);
    in >> error;
    return wholeAndRead(in);
}

} // namespace WorkerMessages
