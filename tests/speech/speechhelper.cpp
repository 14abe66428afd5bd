// Runs the voice in a process of its own, so that a test can take something away from
// it. Prints what each step gave.
//   speechhelper no-audio WAV     (started without a sound server) speaks, then renders
//   speechhelper small-disk WAV   renders a long text with the file size limited to 1 MB
//   speechhelper quit WAV         is asked to quit while it renders a long text, then runs on
//                                 a little, as a program does while it closes
//   speechhelper vendors MS       prints the vendors of the voices, in list order, once the
//                                 voice list grew or MS milliseconds passed
//   speechhelper voice ID WAV     prints the description of the voice with that Id and
//                                 renders a sentence with it
#include "lecternerror.h"
#include "spvoice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <utility>
#include <sys/resource.h>

namespace {

template<typename Call>
void step(const char *name, const Call &call)
{
    try {
        call();
        std::printf("%s: done\n", name);
    } catch (const LecternError &error) {
        std::printf("%s: %s\n", name, qPrintable(error.message()));
    }
}

void render(SpVoice &voice, const QString &fileName, const QString &text)
{
    SpFileStream file;
    file.Open(fileName);
    voice.setAudioOutputStream(&file);
    step("Render", [&] { voice.Speak(text, SVSFDefault); });
    step("Close", [&] { file.Close(); });
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString command = app.arguments().value(1);
    const QString fileName = app.arguments().value(2);
    SpVoice voice;
    if (command == QLatin1String("no-audio")) {
        step("Speak", [&] { voice.Speak(QStringLiteral("Nobody hears this."), SVSFlagsAsync); });
        render(voice, fileName, QStringLiteral("Rendering works without a sound card."));
    } else if (command == QLatin1String("small-disk")) {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead
        const rlimit limit{1024 * 1024, 1024 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        render(voice, fileName, QStringLiteral("This text is far too long for the space there is. ").repeated(100));
    } else if (command == QLatin1String("vendors")) {
        QEventLoop loop;
        QObject::connect(&voice, &SpVoice::VoicesChanged, &loop, &QEventLoop::quit);
        QTimer::singleShot(fileName.toInt(), &loop, &QEventLoop::quit);
        loop.exec();
        QString last;
        for (const SpObjectTokenPtr &token : voice.GetVoices()) {
            const QString vendor = token->GetAttribute(QStringLiteral("Vendor"));
            if (vendor != std::exchange(last, vendor))
                std::printf("%s\n", qPrintable(vendor));
        }
    } else if (command == QLatin1String("voice")) {
        const SpObjectTokens voices = voice.GetVoices();
        const auto token = std::find_if(voices.cbegin(), voices.cend(),
                                        [&fileName](const SpObjectTokenPtr &t) { return t->Id() == fileName; });
        if (token == voices.cend()) {
            std::printf("No voice %s\n", qPrintable(fileName));
            return 1;
        }
        std::printf("%s\n", qPrintable((*token)->GetDescription()));
        voice.setVoice(*token);
        render(voice, app.arguments().value(3), QStringLiteral("A voice from a voice file."));
    } else if (command == QLatin1String("quit")) {
        QTimer::singleShot(0, &app, [&] {
            render(voice, fileName, QStringLiteral("This text takes many seconds to render in full. ").repeated(2000));
        });
        QTimer::singleShot(300, &app, &QCoreApplication::quit);
        app.exec();
        QElapsedTimer closing;
        closing.start();
        while (closing.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        std::printf("Closed\n");
    }
    return 0;
}
