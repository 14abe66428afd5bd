#pragma once

#include "sentencecue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A chapter's media overlay (SMIL): each sentence of its content document with its clip of
// the chapter's audio. The clips run end to end over the whole audio, each from its
// sentence's start to the next one's, so that no moment of the audio is left out or
// played twice.
class MediaOverlay
{
public:
    // `cues` of the chapter's sentences, in order; `durationMs` of its audio.
    MediaOverlay(const QList<SentenceCue> &cues, qint64 durationMs);

    // Where each clip begins, and after the last where the audio ends, in milliseconds.
    QList<qint64> bounds() const { return m_bounds; }
    qint64 durationMs() const { return m_bounds.last(); }
    // The SMIL document: `textHref` is the content document and `audioHref` the audio, both
    // relative to it; `ids` are the sentences' ids there.
    QByteArray smil(const QString &textHref, const QString &audioHref, const QStringList &ids) const;

    // `ms` as a SMIL clock value, h:mm:ss.fff.
    static QString clock(qint64 ms);

private:
    QList<qint64> m_bounds;
};
