#include "enginevoices.h"

#include <QTest>

namespace EngineVoices {

QStringList all()
{
    return {Espeak, Flite};
}

QString engineOf(const QString &voice)
{
    return voice.section(QLatin1Char(':'), 0, 0);
}

void addRows()
{
    QTest::addColumn<QString>("voice");
    for (const QString &voice : all())
        QTest::newRow(qPrintable(engineOf(voice))) << voice;
}

} // namespace EngineVoices
