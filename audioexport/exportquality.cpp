/*
 * Maps each ExportQuality to its lowercase name and back. Parsing tries the three names in turn
 * and ignores case, so "HIGH" gives High.
 */
#include "exportquality.h"

#include "lecternerror.h"

ExportQuality exportQualityFromName(const QString &name)
{
    for (ExportQuality quality : {ExportQuality::Low, ExportQuality::Medium, ExportQuality::High}) {
        if (exportQualityName(quality).compare(name, Qt::CaseInsensitive) == 0)
            return quality;
    }
    // Any other name, the empty one included, throws rather than falling back to a default
    // quality.
    throw LecternError(QStringLiteral("Unknown quality \"%1\" (one of low, medium, high)").arg(name));
}

QString exportQualityName(ExportQuality quality)
{
    switch (quality) {
    case ExportQuality::Low: return QStringLiteral("low");
    case ExportQuality::Medium: return QStringLiteral("medium");
    case ExportQuality::High: return QStringLiteral("high");
    }
    Q_UNREACHABLE();
}
