/*
 * Fills a data-driven test's "text" column from the Qt resources under :/enginecrashtexts/. A
 * missing resource stops the whole test program through qFatal instead of adding an empty row.
 */
#include "enginecrashtexts.h"

#include <QFile>
#include <QTest>

namespace EngineCrashTexts {

void addRows()
{
    QTest::addColumn<QString>("text");
    const auto read = [](const char *name) {
        QFile file(QStringLiteral(":/enginecrashtexts/") + QLatin1String(name));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("The test text %s is missing: %s", name, qPrintable(file.errorString()));
        return QString::fromUtf8(file.readAll());
    };
    QTest::newRow("stack smashing") << read("stack-smashing.txt");
    QTest::newRow("use after free") << read("use-after-free.txt");
}

} // namespace EngineCrashTexts
