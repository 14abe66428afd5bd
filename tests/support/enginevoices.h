#pragma once

#include <QString>
#include <QStringList>

// One English voice for each engine: the speech tests run their cases against every
// engine, one data row each. The desktop speech service's voice is the one that the
// test desktop's speech-dispatcher speaks with espeak-ng.
namespace EngineVoices {

inline const QString Espeak = QStringLiteral("espeak-ng:gmw/en-US");
inline const QString Flite = QStringLiteral("flite:cmu_us_slt");
inline const QString Speechd = QStringLiteral("speechd:espeak-ng/English (America)");

// The voices' token Ids: of every engine, or of the engines that synthesise here.
QStringList all();
QStringList synthesising();
// The engine part of a voice's Id ("espeak-ng", "flite"), to name rows by.
QString engineOf(const QString &voice);
// Adds a "voice" column with a row for each of `voices`, named after its engine.
void addRows(const QStringList &voices = all());

} // namespace EngineVoices
