/*
 * Lists engine voices and adds one test row per voice. Each row is named by the part of the voice
 * before its first colon, so a voice "x:y" gives row "x".
 */
#include "enginevoices.h"

#include <QTest>

namespace EngineVoices {

QStringList all()
{
    return {Espeak, Flite, Speechd};
}

QStringList synthesising()
{
    return {Espeak, Flite};
}

QString engineOf(const QString &voice)
{
    return voice.section(QLatin1Char(':'), 0, 0);
}

void addRows(const QStringList &voices)
{
    QTest::addColumn<QString>("voice");
    for (const QString &voice : voices)
        QTest::newRow(qPrintable(engineOf(voice))) << voice;
}

} // namespace EngineVoices
