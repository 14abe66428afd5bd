#pragma once

#include <QString>
#include <QStringList>

// One English voice for each engine that synthesises here: the speech tests run their
// cases against every engine, one data row each.
namespace EngineVoices {

inline const QString Espeak = QStringLiteral("espeak-ng:gmw/en-US");
inline const QString Flite = QStringLiteral("flite:cmu_us_slt");

// The voices' token Ids.
QStringList all();
// The engine part of a voice's Id ("espeak-ng", "flite"), to name rows by.
QString engineOf(const QString &voice);
// Adds a "voice" column with one row per engine, named after the engine.
void addRows();

} // namespace EngineVoices
