/*
 * Drives the recorder's window through one save and times it. It points the window at the given
 * directory, answers its file-name query with the given MP3 path, and presses Save As once the
 * event loop runs. A 1 ms timer then watches for message boxes: an information box prints the
 * seconds since the press, and any other box prints its text and exits with 1.
 */
#include "application.h"
#include "tform1.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

// Usage: mp3bench <directory holding temp.wav> <MP3 file>
// Presses Save As in the recorder's window, names the MP3 file, and prints the
// seconds from the press to the confirmation message.
int main(int argc, char *argv[])
{
    Application app(argc, argv, QStringLiteral("Pelvane MP3 Recorder"));
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "Usage: mp3bench <directory holding temp.wav> <MP3 file>\n");
        return 2;
    }
    TForm1 form;
    form.setInputDirectory(arguments[1] + QLatin1Char('/'));
    // The lambda captures `arguments` by reference, which holds because both it and the form live
    // until main returns.
    form.setFileNameQuery([&](QFileDialog &) { return arguments[2]; });
    form.show();

    QElapsedTimer elapsed;
    bool saved = false;
    QTimer answerer;
    // Each tick scans every top-level widget for a visible QMessageBox, so a box is noticed at
    // most about a millisecond after it appears.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible()) {
                if (box->icon() == QMessageBox::Information) {
                    std::printf("%.3f\n", elapsed.nsecsElapsed() / 1e9);
                    saved = true;
                } else {
                    std::fprintf(stderr, "%s\n", qPrintable(box->text()));
                    QCoreApplication::exit(1);
                }
                // Accepting closes the box, so the next tick does not report it again.
                box->accept();
            }
        }
    });
    answerer.start(1);
    // A zero-delay shot runs only inside app.exec(), so the clock starts right before the press
    // and after the window is shown.
    QTimer::singleShot(0, &form, [&] {
        elapsed.start();
        form.BitBtn2Click();
    });
    app.exec();
    // The exit code is 0 only if an information box was seen.
    return saved ? 0 : 1;
}
