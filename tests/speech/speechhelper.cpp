// Speaks and renders in a process of its own, so that a test can take away its sound
// server. Prints what each step gave.
#include "lecternerror.h"
#include "spvoice.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const auto step = [](const char *name, const auto &call) {
        try {
            call();
            std::printf("%s: done\n", name);
        } catch (const LecternError &error) {
            std::printf("%s: %s\n", name, qPrintable(error.message()));
        }
    };
    SpVoice voice;
    step("Speak", [&] { voice.Speak(QStringLiteral("Nobody hears this."), SVSFlagsAsync); });
    step("Render", [&] {
        SpFileStream file;
        file.Open(app.arguments().value(1));
        voice.setAudioOutputStream(&file);
        voice.Speak(QStringLiteral("Rendering works without a sound card."), SVSFDefault);
        file.Close();
    });
    return 0;
}
