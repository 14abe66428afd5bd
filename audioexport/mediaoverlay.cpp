/*
 * Turns sentence cues into a chain of clip bounds in milliseconds and writes them as a SMIL 3.0
 * document. The document has one par per sentence id, pairing the id's fragment of the content
 * document with its clip of the audio.
 */
#include "mediaoverlay.h"

#include <QXmlStreamWriter>
#include <cmath>

MediaOverlay::MediaOverlay(const QList<SentenceCue> &cues, qint64 durationMs)
{
    for (qsizetype i = 0; i < cues.size(); ++i) {
        // The first clip takes in the silence before the first word.
        const qint64 start = i == 0 ? 0 : std::llround(cues.at(i).start * 1000);
        // Each start is clamped between the previous bound and the duration, so bounds never go
        // backwards or past the end. For example, cues at 0.0, 1.2 and 0.9 s over 2000 ms give 0,
        // 1200, 1200, 2000.
        m_bounds.append(std::clamp(start, m_bounds.isEmpty() ? 0 : m_bounds.last(), durationMs));
    }
    m_bounds.append(durationMs);
}

QByteArray MediaOverlay::smil(const QString &textHref, const QString &audioHref, const QStringList &ids) const
{
    const QString Smil = QStringLiteral("http://www.w3.org/ns/SMIL");
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(Smil);
    xml.writeStartElement(Smil, QStringLiteral("smil"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("3.0"));
    xml.writeStartElement(Smil, QStringLiteral("body"));
    // Clip i runs from bound i to bound i+1, so `ids` may number at most as many as the cues.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        xml.writeStartElement(Smil, QStringLiteral("par"));
        xml.writeStartElement(Smil, QStringLiteral("text"));
        xml.writeAttribute(QStringLiteral("src"), textHref + QLatin1Char('#') + ids.at(i));
        xml.writeEndElement();
        xml.writeStartElement(Smil, QStringLiteral("audio"));
        xml.writeAttribute(QStringLiteral("src"), audioHref);
        xml.writeAttribute(QStringLiteral("clipBegin"), clock(m_bounds.at(i)));
        xml.writeAttribute(QStringLiteral("clipEnd"), clock(m_bounds.at(i + 1)));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return out;
}

QString MediaOverlay::clock(qint64 ms)
{
    // Hours are not padded: 3723004 ms gives 1:02:03.004.
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000)
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}
