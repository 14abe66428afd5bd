// Prints the median cost, in microseconds, of showing one sentence and one word of it,
// repaint included, from the middle of a text of the given size on, in the reader's own
// text area.
// Usage: bench_highlight <exeDir> <text bytes>
#include "application.h"
#include "spokentexthighlighter.h"
#include "tfrmbrowser.h"

#include <QElapsedTimer>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>

namespace {

// Lines of ordinary prose: sentences of nine words, lines of about 75 characters.
QString prose(qsizetype size)
{
    const QString sentence = QStringLiteral("The reader follows every word of this sentence aloud. ");
    QString text;
    text.reserve(size + 100);
    int onLine = 0;
    while (text.size() < size) {
        text += sentence;
        if (++onLine == 2) {
            text += QLatin1Char('\n');
            onLine = 0;
        }
    }
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        fprintf(stderr, "usage: bench_highlight <exeDir> <text bytes>\n");
        return 2;
    }
    Application app(argc, argv, QStringLiteral("Highlight benchmark"));
    TfrmBrowser window(QString::fromLocal8Bit(argv[1]));
    window.show();
    const QString text = prose(QByteArray(argv[2]).toLongLong());
    window.reText->setPlainText(text);
    QApplication::processEvents();
    SpokenTextHighlighter *highlighter = window.spokenText();

    const qsizetype sentenceLength = text.indexOf(QLatin1Char('.')) + 1;
    qsizetype position = text.indexOf(QStringLiteral("The"), text.size() / 2);
    QList<qint64> costs;
    QElapsedTimer timer;
    for (int event = 0; event < 400; ++event) {
        // A short text is read to its end and again from the start.
        if (position < 0)
            position = 0;
        const qsizetype wordEnd = text.indexOf(QLatin1Char(' '), position);
        timer.start();
        highlighter->showSentence(int(position), int(sentenceLength));
        highlighter->showWord(int(position), int(wordEnd - position));
        QApplication::processEvents();
        if (event >= 50) // the first jump into the text lays it out
            costs << timer.nsecsElapsed();
        position = text.indexOf(QStringLiteral("The"), wordEnd);
    }
    std::sort(costs.begin(), costs.end());
    printf("%.1f\n", costs.at(costs.size() / 2) / 1000.0);
    return 0;
}
