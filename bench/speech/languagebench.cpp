// Times finding the languages of a text: languagebench FILE RUNS prints, for each run, the
// milliseconds LanguageRuns takes over the file's text per megabyte of it.
#include "languageruns.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: languagebench FILE RUNS\n");
        return 2;
    }
    QFile file(arguments.at(1));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "languagebench: cannot read %s: %s\n", qPrintable(arguments.at(1)), qPrintable(file.errorString()));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    QTextDocument document;
    document.setPlainText(QString::fromUtf8(bytes));
    const double megabytes = double(bytes.size()) / (1024 * 1024);
    for (int run = 0; run < arguments.at(2).toInt(); ++run) {
        QElapsedTimer clock;
        clock.start();
        const QList<LanguageRun> runs = LanguageRuns::of(document, 0, document.characterCount() - 1, QString());
        if (runs.isEmpty())
            return 1;
        std::printf("%.1f\n", double(clock.nsecsElapsed()) / 1e6 / megabytes);
    }
    return 0;
}
