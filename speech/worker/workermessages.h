#pragma once

#include "speechevent.h"
#include "synthesissettings.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The payloads the speech layer and its synthesis worker exchange. Readers return false
// for a payload that is not whole.
namespace WorkerMessages {

QByteArray request(const QString &text, const SynthesisSettings &settings);
[[nodiscard]] bool readRequest(const QByteArray &payload, QString &text, SynthesisSettings &settings);

QByteArray audio(const qint16 *samples, qsizetype count, const QList<SpeechEvent> &events);
[[nodiscard]] bool readAudio(const QByteArray &payload, QList<qint16> &samples, QList<SpeechEvent> &events);

// The end of a text: empty when it was synthesised, else why not.
QByteArray done(const QString &error);
[[nodiscard]] bool readDone(const QByteArray &payload, QString &error);

} // namespace WorkerMessages
